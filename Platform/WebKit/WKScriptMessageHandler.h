/*
 * Declares the interface for script message handlers and its foreign adapter, both expanded from
 * one table.
 */
#pragma once

#include "Platform/ObjC/Protocol.h"

namespace ns {

class WKUserContentController;
class WKScriptMessage;

// Holds the selector next to the C++ name and argument types, so a change here reaches the
// members, the adapter and the source file together.
#define WK_SCRIPT_MESSAGE_HANDLER_PROTOCOL(X, C)                                                          \
  X(C, void, didReceiveScriptMessage, "userContentController:didReceiveScriptMessage:", ,                  \
    const objc::Ref<WKUserContentController>&, const objc::Ref<WKScriptMessage>&)

// Receives what pages post to window.webkit.messageHandlers.<name>.postMessage(…).
class WKScriptMessageHandler {
 public:
  virtual ~WKScriptMessageHandler() = default;
  OBJC_PROTOCOL_MEMBERS(WK_SCRIPT_MESSAGE_HANDLER_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(WKScriptMessageHandler, WK_SCRIPT_MESSAGE_HANDLER_PROTOCOL)

}  // namespace ns
