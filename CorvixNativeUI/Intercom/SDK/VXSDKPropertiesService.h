#pragma once

#include "Platform/Base/UUID.h"
#include "Platform/ObjC/ForeignObject.h"

// Shows an object's properties or the application settings; implemented by the managed program.
class VXSDKPropertiesService {
 public:
  virtual ~VXSDKPropertiesService() = default;
  virtual void showProperties(const ns::UUID& objectID) = 0;
  virtual void showAppSettings() = 0;
};

class VXSDKPropertiesServiceForeignAdapter final : public VXSDKPropertiesService, public objc::ForeignAdapter {
 public:
  using ForeignAdapter::ForeignAdapter;
  void showProperties(const ns::UUID& objectID) override;
  void showAppSettings() override;
};
