#include "CorvixNativeUI/Intercom/SDK/VXSDKDashboardService.h"

#include "CorvixNativeUI/Intercom/Managed/VXDotNETTypeProtocol.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace {

const objc::ProtocolRegistration protocol{
    {.name = "VXSDKDashboardService", .selectors = {"dashboardTypeForObjectTypeName:"}}};
const objc::AdapterRegistration<VXSDKDashboardService, VXSDKDashboardServiceForeignAdapter> adapter{"VXSDKDashboardService"};

}  // namespace

objc::Ref<VXDotNETTypeProtocol> VXSDKDashboardServiceForeignAdapter::dashboardType(const std::string& objectTypeName) {
  return objc::send<objc::Ref<VXDotNETTypeProtocol>>(foreign().self(), "dashboardTypeForObjectTypeName:", objectTypeName);
}
