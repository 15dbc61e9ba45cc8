#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "CorvixNativeUI/UI/Generic/Web/VXWebView.h"
#include "Platform/AppKit/Control.h"
#include "Platform/AppKit/KeyValueObserving.h"
#include "Platform/Foundation/Bundle.h"

// A control whose string value is the HTML of the framework's editor page, shown in a web view
// that fills it. The page is loaded once; its four functions get their values as arguments, never
// as script text. Links the user activates go to the desktop; no other navigation leaves or
// replaces the page. Main thread only.
class VXHTMLEditor final : public ns::Control, public ns::WKNavigationDelegate, public ns::WKUIDelegate {
 public:
  static constexpr const char* resourceFolder = "HTMLEditor";
  static constexpr const char* pageName = "editor.html";
  using WebViewRef = objc::Ref<ns::WKWebView>;

  VXHTMLEditor() = default;
  ~VXHTMLEditor() override;
  static objc::Ref<VXHTMLEditor> make(ns::Rect frame);
  OBJC_OBJECT

  void initWithFrame(ns::Rect frame);

  // Before the page's first finished load, the text last written ("" when none); after a failed
  // read (page error, time-out, no page), the last text known, with the error logged.
  std::string stringValue();
  void setStringValue(std::string value) override;
  // The control's own enabled state is left alone.
  bool isEnabled() const { NS_MAIN_THREAD_ONLY(); return enabled_; }
  void setEnabled(bool enabled) override;
  void minimizeToolbar();
  void viewDidMoveToWindow() override;

  const objc::Ref<VXWebView>& webView() const { NS_MAIN_THREAD_ONLY(); return webView_; }
  bool editorInitialized() const { NS_MAIN_THREAD_ONLY(); return editorInitialized_; }

  // The editor page inside the bundle's resource folder, symbolic links resolved; a missing bundle
  // stops the program with its message.
  static std::filesystem::path editorFolder(const objc::Ref<ns::Bundle>& bundle);

  // Navigation and UI delegate of the web view.
  void decidePolicyForNavigationAction(const WebViewRef&, const objc::Ref<ns::WKNavigationAction>& action,
                                       ActionDecision decide) override;
  void didFinishNavigation(const WebViewRef&, const objc::Ref<ns::WKNavigation>&) override;
  WebViewRef createWebView(const WebViewRef&, const objc::Ref<ns::WKWebViewConfiguration>&,
                           const objc::Ref<ns::WKNavigationAction>& action, const objc::Ref<ns::WKWindowFeatures>&) override;

 private:
  void commonInit();
  void makeWebView();
  void observeAppearance();
  void loadEditor();
  void setThemeSpecificValues();
  // Calls one of the page's functions; nothing while there is no page to answer.
  ns::Result<objc::Value> callPage(const std::string& body, const objc::Dictionary& arguments = {});
  void sendContent(const std::string& text);
  void sendEnabled();

  bool controlInitialized_ = false;
  bool editorInitialized_ = false;
  // The page's own load is the one main-frame navigation allowed.
  bool editorLoadPending_ = false;
  objc::Ref<ns::KeyValueObservation> effectiveAppearanceObserver_;
  objc::Ref<VXWebView> webView_;
  std::optional<std::string> tempText_;
  // The last text written or read back, for reads the page cannot answer.
  std::string lastKnownText_;
  bool enabled_ = true;
};
