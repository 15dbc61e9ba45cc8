#include "CorvixNativeUI/Networking/HTMLLoader/VXHTMLLoader.h"

#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace {

const objc::ProtocolRegistration protocol{{
    .name = "VXHTMLLoader",
    .selectors = {"url", "userAgentString", "timeout", "initWithURL:userAgentString:timeout:", "loadWithCompletion:"},
}};
const objc::AdapterRegistration<VXHTMLLoader, VXHTMLLoaderForeignAdapter> adapter{"VXHTMLLoader"};

}  // namespace

objc::Ref<ns::URL> VXHTMLLoaderForeignAdapter::url() const { return objc::send<objc::Ref<ns::URL>>(foreign().self(), "url"); }

std::optional<std::string> VXHTMLLoaderForeignAdapter::userAgentString() const {
  return objc::send<std::optional<std::string>>(foreign().self(), "userAgentString");
}

double VXHTMLLoaderForeignAdapter::timeout() const { return objc::send<double>(foreign().self(), "timeout"); }

void VXHTMLLoaderForeignAdapter::load(Completion completion) {
  objc::send(foreign().self(), "loadWithCompletion:", std::move(completion));
}
