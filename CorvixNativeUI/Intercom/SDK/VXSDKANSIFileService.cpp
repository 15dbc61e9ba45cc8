#include "CorvixNativeUI/Intercom/SDK/VXSDKANSIFileService.h"

#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace {

const objc::ProtocolRegistration protocol{
    {.name = "VXSDKANSIFileService", .selectors = {"convertANSITextFileToPlainTextStringWithANSIFilePath:"}}};
const objc::AdapterRegistration<VXSDKANSIFileService, VXSDKANSIFileServiceForeignAdapter> adapter{"VXSDKANSIFileService"};

}  // namespace

std::string VXSDKANSIFileServiceForeignAdapter::convertANSITextFileToPlainTextString(const std::string& ansiFilePath) {
  return objc::send<std::string>(foreign().self(), "convertANSITextFileToPlainTextStringWithANSIFilePath:", ansiFilePath);
}
