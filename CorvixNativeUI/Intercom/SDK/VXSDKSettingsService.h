#pragma once

#include "Platform/ObjC/Protocol.h"

#define VX_SDK_SETTINGS_SERVICE_PROTOCOL(X, C) X(C, bool, isFuzzySearchEnabled, "isFuzzySearchEnabled", )

// Reads the application settings that plug-ins follow; implemented by the managed program.
class VXSDKSettingsService {
 public:
  virtual ~VXSDKSettingsService() = default;
  OBJC_PROTOCOL_MEMBERS(VX_SDK_SETTINGS_SERVICE_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXSDKSettingsService, VX_SDK_SETTINGS_SERVICE_PROTOCOL)
