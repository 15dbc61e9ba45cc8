#pragma once

#include "Platform/ObjC/ForeignObject.h"

namespace ns {

class WKUserContentController;
class WKScriptMessage;

// Receives what pages post to window.webkit.messageHandlers.<name>.postMessage(…).
class WKScriptMessageHandler {
 public:
  virtual ~WKScriptMessageHandler() = default;
  virtual void didReceiveScriptMessage(const objc::Ref<WKUserContentController>& controller,
                                       const objc::Ref<WKScriptMessage>& message) = 0;
};

class WKScriptMessageHandlerForeignAdapter final : public WKScriptMessageHandler, public objc::ForeignAdapter {
 public:
  using ForeignAdapter::ForeignAdapter;
  void didReceiveScriptMessage(const objc::Ref<WKUserContentController>& controller,
                               const objc::Ref<WKScriptMessage>& message) override;
};

}  // namespace ns
