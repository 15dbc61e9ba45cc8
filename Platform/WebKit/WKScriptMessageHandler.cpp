/*
 * Defines the handler protocol's runtime side from the same table that declares its members.
 */
#include "Platform/WebKit/WKScriptMessageHandler.h"

#include "Platform/WebKit/WKScriptMessage.h"
#include "Platform/WebKit/WKUserContentController.h"

namespace ns {

OBJC_PROTOCOL(WKScriptMessageHandler, WK_SCRIPT_MESSAGE_HANDLER_PROTOCOL, objc::ForeignAnswers);

}  // namespace ns
