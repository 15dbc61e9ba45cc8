#include "CorvixNativeUI/Intercom/SDK/VXSDKSettingsService.h"

#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace {

const objc::ProtocolRegistration protocol{{.name = "VXSDKSettingsService", .selectors = {"isFuzzySearchEnabled"}}};
const objc::AdapterRegistration<VXSDKSettingsService, VXSDKSettingsServiceForeignAdapter> adapter{"VXSDKSettingsService"};

}  // namespace

bool VXSDKSettingsServiceForeignAdapter::isFuzzySearchEnabled() {
  return objc::send<bool>(foreign().self(), "isFuzzySearchEnabled");
}
