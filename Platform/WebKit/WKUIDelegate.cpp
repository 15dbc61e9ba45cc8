/*
 * Carries the UI delegate's calls from C++ to an object that lives in the Objective-C runtime. The
 * anonymous namespace registers the protocol with its selectors and pairs the C++ interface with
 * its adapter; the adapter's methods then send those same selectors to the foreign object. Panel
 * answers come back later through the completion passed along, while a new window is returned
 * directly from the send.
 */
#include "Platform/WebKit/WKUIDelegate.h"

#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"
#include "Platform/WebKit/WKWebView.h"
#include "Platform/WebKit/WKWebViewConfiguration.h"

namespace ns {
namespace {

// Registration and sending share these constants, so a selector changed here changes in both
// places. The number of colons has to match the arguments given to objc::send: four here, one for
// didClose.
constexpr const char* create = "webView:createWebViewWithConfiguration:forNavigationAction:windowFeatures:";
constexpr const char* didClose = "webViewDidClose:";
constexpr const char* alert = "webView:runJavaScriptAlertPanelWithMessage:initiatedByFrame:completionHandler:";
constexpr const char* confirm = "webView:runJavaScriptConfirmPanelWithMessage:initiatedByFrame:completionHandler:";
constexpr const char* prompt = "webView:runJavaScriptTextInputPanelWithPrompt:defaultText:initiatedByFrame:completionHandler:";

const objc::ProtocolRegistration protocol{{.name = "WKUIDelegate", .selectors = {create, didClose, alert, confirm, prompt}}};
const objc::AdapterRegistration<WKUIDelegate, WKUIDelegateForeignAdapter> adapter{"WKUIDelegate"};

}  // namespace

WKUIDelegate::WebViewRef WKUIDelegateForeignAdapter::createWebView(const WebViewRef& webView,
                                                                   const objc::Ref<WKWebViewConfiguration>& configuration,
                                                                   const objc::Ref<WKNavigationAction>& action,
                                                                   const objc::Ref<WKWindowFeatures>& features) {
  // Anything but a web view refuses the window.
  const auto made = objc::send(foreign().self(), create, webView, configuration, action, features);
  // The reply may hold no object, or an object of another class; the first ends as null through
  // this check, the second through the failed cast.
  const auto* object = made.object();
  return object ? std::dynamic_pointer_cast<WKWebView>(*object) : nullptr;
}

void WKUIDelegateForeignAdapter::webViewDidClose(const WebViewRef& webView) { objc::send(foreign().self(), didClose, webView); }

void WKUIDelegateForeignAdapter::runJavaScriptAlertPanel(const WebViewRef& webView, const std::string& message,
                                                         const objc::Ref<WKFrameInfo>& frame, std::function<void()> done) {
  objc::send(foreign().self(), alert, webView, message, frame, std::move(done));
}

void WKUIDelegateForeignAdapter::runJavaScriptConfirmPanel(const WebViewRef& webView, const std::string& message,
                                                           const objc::Ref<WKFrameInfo>& frame, std::function<void(bool)> done) {
  objc::send(foreign().self(), confirm, webView, message, frame, std::move(done));
}

void WKUIDelegateForeignAdapter::runJavaScriptTextInputPanel(const WebViewRef& webView, const std::string& promptText,
                                                             const std::optional<std::string>& defaultText,
                                                             const objc::Ref<WKFrameInfo>& frame,
                                                             std::function<void(std::optional<std::string>)> done) {
  // A value that is not text reads as nil, as a dismissed panel does.
  std::function<void(objc::Value)> raw = [done = std::move(done)](objc::Value text) {
    // An empty string is still text and reaches done as an empty string, not as nullopt.
    if (const auto* s = text.string())
      done(*s);
    else
      done(std::nullopt);
  };
  // raw takes a runtime value and not a string, because the foreign side may answer nil.
  objc::send(foreign().self(), prompt, webView, promptText, defaultText, frame, std::move(raw));
}

}  // namespace ns
