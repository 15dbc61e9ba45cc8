#include "Platform/WebKit/WKScriptMessageHandler.h"

#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"
#include "Platform/WebKit/WKScriptMessage.h"
#include "Platform/WebKit/WKUserContentController.h"

namespace ns {
namespace {

constexpr const char* receive = "userContentController:didReceiveScriptMessage:";
const objc::ProtocolRegistration protocol{{.name = "WKScriptMessageHandler", .selectors = {receive}}};
const objc::AdapterRegistration<WKScriptMessageHandler, WKScriptMessageHandlerForeignAdapter> adapter{"WKScriptMessageHandler"};

}  // namespace

void WKScriptMessageHandlerForeignAdapter::didReceiveScriptMessage(const objc::Ref<WKUserContentController>& controller,
                                                                   const objc::Ref<WKScriptMessage>& message) {
  objc::send(foreign().self(), receive, controller, message);
}

}  // namespace ns
