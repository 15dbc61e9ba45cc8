#pragma once

#include <functional>
#include <optional>
#include <string>

#include "Platform/ObjC/ForeignObject.h"
#include "Platform/WebKit/WKFrameInfo.h"
#include "Platform/WebKit/WKNavigationAction.h"
#include "Platform/WebKit/WKWindowFeatures.h"

namespace ns {

class WKWebView;
class WKWebViewConfiguration;

// Shows what a page asks to show: new windows and the alert, confirm and text-input panels. Every
// method is optional. Without one a new window is refused and a panel is answered at once as if
// dismissed (confirm: NO, text input: nil); a completion dropped uncalled answers the same way.
class WKUIDelegate {
 public:
  using WebViewRef = objc::Ref<WKWebView>;

  virtual ~WKUIDelegate() = default;
  // Returns a view made with the given configuration, or none to refuse the window.
  virtual WebViewRef createWebView(const WebViewRef&, const objc::Ref<WKWebViewConfiguration>&,
                                   const objc::Ref<WKNavigationAction>&, const objc::Ref<WKWindowFeatures>&) {
    return nullptr;
  }
  virtual void webViewDidClose(const WebViewRef&) {}
  virtual void runJavaScriptAlertPanel(const WebViewRef&, const std::string&, const objc::Ref<WKFrameInfo>&,
                                       std::function<void()> done) {
    done();
  }
  virtual void runJavaScriptConfirmPanel(const WebViewRef&, const std::string&, const objc::Ref<WKFrameInfo>&,
                                         std::function<void(bool)> done) {
    done(false);
  }
  virtual void runJavaScriptTextInputPanel(const WebViewRef&, const std::string&, const std::optional<std::string>&,
                                           const objc::Ref<WKFrameInfo>&, std::function<void(std::optional<std::string>)> done) {
    done(std::nullopt);
  }
};

class WKUIDelegateForeignAdapter final : public WKUIDelegate, public objc::ForeignAdapter {
 public:
  using ForeignAdapter::ForeignAdapter;
  WebViewRef createWebView(const WebViewRef&, const objc::Ref<WKWebViewConfiguration>&, const objc::Ref<WKNavigationAction>&,
                           const objc::Ref<WKWindowFeatures>&) override;
  void webViewDidClose(const WebViewRef&) override;
  void runJavaScriptAlertPanel(const WebViewRef&, const std::string&, const objc::Ref<WKFrameInfo>&,
                               std::function<void()> done) override;
  void runJavaScriptConfirmPanel(const WebViewRef&, const std::string&, const objc::Ref<WKFrameInfo>&,
                                 std::function<void(bool)> done) override;
  void runJavaScriptTextInputPanel(const WebViewRef&, const std::string&, const std::optional<std::string>&,
                                   const objc::Ref<WKFrameInfo>&, std::function<void(std::optional<std::string>)> done) override;
};

}  // namespace ns
