#pragma once

#include <string>

#include "Platform/ObjC/Protocol.h"

class VXDotNETTypeProtocol;

#define VX_SDK_DASHBOARD_SERVICE_PROTOCOL(X, C) \
  X(C, objc::Ref<VXDotNETTypeProtocol>, dashboardType, "dashboardTypeForObjectTypeName:", , const std::string&)

// Looks up dashboards for plug-ins (the managed type of the dashboard for objects of a type name);
// implemented by the managed program.
class VXSDKDashboardService {
 public:
  virtual ~VXSDKDashboardService() = default;
  OBJC_PROTOCOL_MEMBERS(VX_SDK_DASHBOARD_SERVICE_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXSDKDashboardService, VX_SDK_DASHBOARD_SERVICE_PROTOCOL)
