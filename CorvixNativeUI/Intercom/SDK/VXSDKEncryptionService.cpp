#include "CorvixNativeUI/Intercom/SDK/VXSDKEncryptionService.h"

#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace {

const objc::ProtocolRegistration protocol{
    {.name = "VXSDKEncryptionService", .selectors = {"encryptString:", "decryptString:"}}};
const objc::AdapterRegistration<VXSDKEncryptionService, VXSDKEncryptionServiceForeignAdapter> adapter{
    "VXSDKEncryptionService"};

}  // namespace

std::string VXSDKEncryptionServiceForeignAdapter::encryptString(const std::string& plainText) {
  return objc::send<std::string>(foreign().self(), "encryptString:", plainText);
}

std::string VXSDKEncryptionServiceForeignAdapter::decryptString(const std::string& encryptedText) {
  return objc::send<std::string>(foreign().self(), "decryptString:", encryptedText);
}
