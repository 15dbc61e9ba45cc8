#include "Platform/WebKit/WKScriptMessage.h"

#include "Platform/ObjC/Registration.h"
#include "Platform/WebKit/WKWebView.h"

namespace ns {
namespace {

const objc::ClassRegistration registration{{
    .name = "WKScriptMessage",
    .instanceMethods =
        {
            objc::unavailableInit(),
            {"body", &WKScriptMessage::body},
            {"name", &WKScriptMessage::name},
            {"webView", &WKScriptMessage::webView},
            {"frameInfo", &WKScriptMessage::frameInfo},
            {"world", &WKScriptMessage::world},
        },
}};

}  // namespace

const objc::Class& WKScriptMessage::objcClass() const { return registration.cls(); }

}  // namespace ns
