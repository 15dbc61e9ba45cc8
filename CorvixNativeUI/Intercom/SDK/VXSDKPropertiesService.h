#pragma once

#include "Platform/Base/UUID.h"
#include "Platform/ObjC/Protocol.h"

#define VX_SDK_PROPERTIES_SERVICE_PROTOCOL(X, C) \
  X(C, void, showProperties, "showPropertiesForObjectWithID:", , const ns::UUID&) \
  X(C, void, showAppSettings, "showAppSettings", )

// Shows an object's properties or the application settings; implemented by the managed program.
class VXSDKPropertiesService {
 public:
  virtual ~VXSDKPropertiesService() = default;
  OBJC_PROTOCOL_MEMBERS(VX_SDK_PROPERTIES_SERVICE_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXSDKPropertiesService, VX_SDK_PROPERTIES_SERVICE_PROTOCOL)
