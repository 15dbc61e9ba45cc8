/*
 * Registers the script message under its runtime name, with its five getters open to foreign code
 * and init marked unavailable.
 */
#include "Platform/WebKit/WKScriptMessage.h"

#include "Platform/ObjC/Registration.h"
#include "Platform/WebKit/WKWebView.h"

namespace ns {
OBJC_CLASS(WKScriptMessage, "WKScriptMessage",
    .instanceMethods =
        {
            objc::unavailableInit(),
            {"body", &WKScriptMessage::body},
            {"name", &WKScriptMessage::name},
            {"webView", &WKScriptMessage::webView},
            {"frameInfo", &WKScriptMessage::frameInfo},
            {"world", &WKScriptMessage::world},
        });

}  // namespace ns
