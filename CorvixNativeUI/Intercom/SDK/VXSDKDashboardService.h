#pragma once

#include <string>

#include "Platform/ObjC/ForeignObject.h"

class VXDotNETTypeProtocol;

// Looks up dashboards for plug-ins; implemented by the managed program.
class VXSDKDashboardService {
 public:
  virtual ~VXSDKDashboardService() = default;
  // The managed type of the dashboard for objects of that type.
  virtual objc::Ref<VXDotNETTypeProtocol> dashboardType(const std::string& objectTypeName) = 0;
};

class VXSDKDashboardServiceForeignAdapter final : public VXSDKDashboardService, public objc::ForeignAdapter {
 public:
  using ForeignAdapter::ForeignAdapter;
  objc::Ref<VXDotNETTypeProtocol> dashboardType(const std::string& objectTypeName) override;
};
