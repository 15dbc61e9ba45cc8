#include "CorvixNativeUI/Intercom/SDK/VXSDKCredentialService.h"

#include "CorvixNativeUI/Intercom/SDK/VXEffectiveCredential.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace {

constexpr const char* pickerSelector =
    "showCredentialPickerModalWithTitle:subtitle:customHeaderImage:showRequestPermissions:searchString:"
    "preFilledUsername:preFilledPassword:";

const objc::ProtocolRegistration protocol{{.name = "VXSDKCredentialService", .selectors = {pickerSelector}}};
const objc::AdapterRegistration<VXSDKCredentialService, VXSDKCredentialServiceForeignAdapter> adapter{
    "VXSDKCredentialService"};

}  // namespace

objc::Ref<VXEffectiveCredential> VXSDKCredentialServiceForeignAdapter::showCredentialPickerModal(
    const std::string& title, const std::string& subtitle, const objc::Id& customHeaderImage, bool showRequestPermissions,
    const std::string& searchString, const std::string& preFilledUsername, const std::string& preFilledPassword) {
  return objc::send<objc::Ref<VXEffectiveCredential>>(foreign().self(), pickerSelector, title, subtitle, customHeaderImage,
                                                      showRequestPermissions, searchString, preFilledUsername,
                                                      preFilledPassword);
}
