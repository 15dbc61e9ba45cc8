#pragma once

#include <functional>
#include <string>

#include "Platform/AppKit/Alert.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/URL.h"
#include "Platform/WebKit/WKWebView.h"

// The web view of one script run: never shown, with a data store of its own that keeps nothing,
// windows not opened by scripts. It is its own navigation and UI delegate: it reports the end of
// its first navigation once and shows the script's alert, confirm and text-input panels.
class VXJavaScriptWebView final : public ns::WKWebView, public ns::WKNavigationDelegate, public ns::WKUIDelegate {
 public:
  using WebViewRef = objc::Ref<ns::WKWebView>;

  static objc::Ref<VXJavaScriptWebView> make(bool needsAppActivationToPresentUI);
  OBJC_OBJECT

  static const objc::Ref<ns::URL>& aboutBlankURL();
  // The bundle holding this code and its "OK" and "Cancel" (the keys themselves when untranslated).
  static const objc::Ref<ns::Bundle>& bundle();
  static const std::string& javaScriptOKButtonTitle();
  static const std::string& javaScriptCancelButtonTitle();

  bool needsAppActivationToPresentUI() const { return needsAppActivationToPresentUI_; }
  bool initialNavigationFinished() const { return initialNavigationFinished_; }
  // Called once, when the first navigation has finished.
  std::function<void()> didFinishInitialNavigation;
  // Called once when the first navigation fails, or the web process ends before the run did.
  std::function<void(ns::ErrorRef)> didFailInitialNavigation;
  // Called around each panel, so a run's time limit stops while the user is asked.
  std::function<void(bool shown)> panelShown;

  void didFinishNavigation(const WebViewRef&, const objc::Ref<ns::WKNavigation>&) override;
  void didFailNavigation(const WebViewRef&, const objc::Ref<ns::WKNavigation>&, const ns::ErrorRef& error) override;
  void didFailProvisionalNavigation(const WebViewRef&, const objc::Ref<ns::WKNavigation>&, const ns::ErrorRef& error) override;

  void runJavaScriptAlertPanel(const WebViewRef&, const std::string& message, const objc::Ref<ns::WKFrameInfo>&,
                               std::function<void()> done) override;
  void runJavaScriptConfirmPanel(const WebViewRef&, const std::string& message, const objc::Ref<ns::WKFrameInfo>&,
                                 std::function<void(bool)> done) override;
  void runJavaScriptTextInputPanel(const WebViewRef&, const std::string& prompt, const std::optional<std::string>& defaultText,
                                   const objc::Ref<ns::WKFrameInfo>&, std::function<void(std::optional<std::string>)> done) override;

 private:
  void initialNavigationFailed(const ns::ErrorRef& error);
  // Runs the alert application-modal, with the activation steps when the flag is set.
  std::int64_t runPanel(const objc::Ref<ns::Alert>& alert);

  bool needsAppActivationToPresentUI_ = false;
  bool initialNavigationFinished_ = false;
};
