#pragma once

#include "Platform/ObjC/ForeignObject.h"

// Reads the application settings that plug-ins follow; implemented by the managed program.
class VXSDKSettingsService {
 public:
  virtual ~VXSDKSettingsService() = default;
  virtual bool isFuzzySearchEnabled() = 0;
};

class VXSDKSettingsServiceForeignAdapter final : public VXSDKSettingsService, public objc::ForeignAdapter {
 public:
  using ForeignAdapter::ForeignAdapter;
  bool isFuzzySearchEnabled() override;
};
