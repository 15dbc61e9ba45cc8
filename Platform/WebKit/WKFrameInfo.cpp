#include "Platform/WebKit/WKFrameInfo.h"

#include "Platform/ObjC/Registration.h"
#include "Platform/WebKit/WKWebView.h"

namespace ns {
namespace {

const objc::ClassRegistration registration{{
    .name = "WKFrameInfo",
    .instanceMethods =
        {
            objc::unavailableInit(),
            {"isMainFrame", &WKFrameInfo::isMainFrame},
            {"request", &WKFrameInfo::request},
            {"webView", &WKFrameInfo::webView},
        },
}};

}  // namespace

const objc::Class& WKFrameInfo::objcClass() const { return registration.cls(); }

}  // namespace ns
