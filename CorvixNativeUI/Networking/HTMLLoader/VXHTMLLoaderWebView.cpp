/*
 * Prepares a web view for one headless load, reduces the possible ends of its navigation to a
 * single report, and reads the page's HTML by running a script. The owner sets the completion
 * callback before it starts the request, and asks for the HTML once that callback has come without
 * an error.
 */
#include "CorvixNativeUI/Networking/HTMLLoader/VXHTMLLoaderWebView.h"

#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"
#include "Platform/WebKit/JavaScriptResultText.h"

namespace {

using W = VXHTMLLoaderWebView;


}  // namespace

objc::Ref<VXHTMLLoaderWebView> VXHTMLLoaderWebView::make(const std::optional<std::string>& userAgentString) {
  auto configuration = ns::WKWebViewConfiguration::make();
  // The configuration is finished before the view is created, because WKWebView copies it and
  // would not see later changes.
  configuration->setWebsiteDataStore(ns::WKWebsiteDataStore::nonPersistentDataStore());
  configuration->setAllowsAirPlayForMediaPlayback(false);
  configuration->preferences()->setJavaScriptCanOpenWindowsAutomatically(false);
  auto view = std::make_shared<VXHTMLLoaderWebView>();
  view->initWithFrame({0, 0, 1024, 768}, configuration);
  if (userAgentString) view->setCustomUserAgent(*userAgentString);
  view->setNavigationDelegate(view);
  return view;
}

OBJC_CLASS(VXHTMLLoaderWebView, "VXWebViewHTMLLoader.VXHTMLLoaderWebView",
    .alloc = objc::allocate<VXHTMLLoaderWebView>,
    .superclass = "WKWebView",
    .protocols = {"WKNavigationDelegate"},
    .instanceMethods =
        {
            objc::unavailableInit(),
            objc::unavailableArchiveInit(),
            {objc::Selector("initWithFrame:configuration:"),
             [](const objc::Value& self, std::span<const objc::Value>, ns::ErrorRef*) -> objc::Value {
               objc::initNotImplemented(self);
             }},
            {"webView:didFinishNavigation:", &W::didFinishNavigation},
            {"webView:didFailNavigation:withError:", &W::didFailNavigation},
            {"webView:didFailProvisionalNavigation:withError:", &W::didFailProvisionalNavigation},
            {"webView:didReceiveAuthenticationChallenge:completionHandler:", &W::didReceiveAuthenticationChallenge},
        });

void VXHTMLLoaderWebView::html(HTMLCompletion completion) {
  evaluateJavaScript(outerHTMLJS, [completion = std::move(completion)](objc::Value value, ns::ErrorRef error) {
    // On an error the value is ignored, so the receiver gets either an error or a result, never
    // both.
    if (error) return completion(std::nullopt, std::move(error));
    completion(ns::javaScriptResultText(value), nullptr);
  });
}

// All three navigation callbacks end here, and only the first gets through: a page that finishes
// and then sends itself elsewhere by script finishes again, and that second end is ignored.
void VXHTMLLoaderWebView::initialNavigationEnded(const ns::ErrorRef& error) {
  if (initialNavigationFinished_) return;
  // Set before the callback runs, so a navigation ending during the callback cannot report again.
  initialNavigationFinished_ = true;
  if (didFinishInitialNavigation) didFinishInitialNavigation(error);
}

void VXHTMLLoaderWebView::didFinishNavigation(const WebViewRef&, const objc::Ref<ns::WKNavigation>&) {
  initialNavigationEnded(nullptr);
}

void VXHTMLLoaderWebView::didFailNavigation(const WebViewRef&, const objc::Ref<ns::WKNavigation>&, const ns::ErrorRef& error) {
  initialNavigationEnded(error);
}

// Covers failures before any content arrives, such as an unknown host. Without it such a load
// would never report its end.
void VXHTMLLoaderWebView::didFailProvisionalNavigation(const WebViewRef&, const objc::Ref<ns::WKNavigation>&,
                                                       const ns::ErrorRef& error) {
  initialNavigationEnded(error);
}

void VXHTMLLoaderWebView::didReceiveAuthenticationChallenge(const WebViewRef&, const objc::Ref<ns::URLAuthenticationChallenge>&,
                                                            ChallengeAnswer answer) {
  // The handler has to be called for every challenge, or the navigation would stay waiting.
  answer(ns::URLAuthChallengeDisposition::performDefaultHandling, nullptr);
}
