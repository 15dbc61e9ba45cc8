/*
 * Registers the frame description under its runtime name, so that messages for its three
 * properties reach the C++ getters directly.
 */
#include "Platform/WebKit/WKFrameInfo.h"

#include "Platform/ObjC/Registration.h"
#include "Platform/WebKit/WKWebView.h"

namespace ns {
OBJC_CLASS(WKFrameInfo, "WKFrameInfo",
    .instanceMethods =
        {
            objc::unavailableInit(),
            {"isMainFrame", &WKFrameInfo::isMainFrame},
            {"request", &WKFrameInfo::request},
            {"webView", &WKFrameInfo::webView},
        });

}  // namespace ns
