#include "CorvixNativeUI/Intercom/SDK/VXSDKPropertiesService.h"

#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace {

const objc::ProtocolRegistration protocol{
    {.name = "VXSDKPropertiesService", .selectors = {"showPropertiesForObjectWithID:", "showAppSettings"}}};
const objc::AdapterRegistration<VXSDKPropertiesService, VXSDKPropertiesServiceForeignAdapter> adapter{
    "VXSDKPropertiesService"};

}  // namespace

void VXSDKPropertiesServiceForeignAdapter::showProperties(const ns::UUID& objectID) {
  objc::send<void>(foreign().self(), "showPropertiesForObjectWithID:", objectID);
}

void VXSDKPropertiesServiceForeignAdapter::showAppSettings() { objc::send<void>(foreign().self(), "showAppSettings"); }
