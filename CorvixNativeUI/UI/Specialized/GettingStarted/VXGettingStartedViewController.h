#pragma once

#include <string>
#include <vector>

#include "CorvixNativeUI/Core/Localization/VXLocalizer.h"
#include "CorvixNativeUI/Core/Logging/VXLogger.h"
#include "CorvixNativeUI/UI/Generic/Web/VXWebView.h"
#include "CorvixNativeUI/UI/Specialized/GettingStarted/VXGettingStartedViewControllerDelegate.h"
#include "Platform/AppKit/ViewController.h"
#include "Platform/WebKit/WKNavigationDelegate.h"

// The getting-started page: an HTML file of the managed program, its relative references resolved
// against a folder, shown once in a web view. A link ending in "#plugins" asks the delegate for the
// plug-in gallery instead of navigating; every other link loads in the view itself.
class VXGettingStartedViewController final : public ns::ViewController, public ns::WKNavigationDelegate {
 public:
  static constexpr const char* interfaceFileName = "VXGettingStartedView";
  static const std::vector<std::string>& hiddenMenuIdentifiers();

  VXGettingStartedViewController() = default;
  ~VXGettingStartedViewController() override;
  OBJC_OBJECT

  // Nil for the logger or localizer raises NSInvalidArgumentException.
  void initWithLogger(const objc::Ref<VXLogger>& logger, const objc::Ref<VXLocalizer>& localizer,
                      const std::string& htmlFilePath, const std::string& htmlBasePath);

  const objc::Ref<VXLogger>& logger() const { return logger_; }
  const objc::Ref<VXLocalizer>& localizer() const { return localizer_; }
  const std::string& htmlFilePath() const { return htmlFilePath_; }
  const std::string& htmlBasePath() const { return htmlBasePath_; }
  objc::Ref<VXGettingStartedViewControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const objc::Ref<VXGettingStartedViewControllerDelegate>& delegate) { delegate_ = delegate; }
  objc::Ref<VXWebView> webView() const { return webView_.lock(); }
  void setWebView(const objc::Ref<VXWebView>& view) { webView_ = view; }

  std::optional<std::string> nibName() const override { return std::string(interfaceFileName); }
  void awakeFromNib() override;
  void decidePolicyForNavigationAction(const WebViewRef& webView, const objc::Ref<ns::WKNavigationAction>& action,
                                       ActionDecision decide) override;

 private:
  objc::Ref<VXLogger> logger_;
  objc::Ref<VXLocalizer> localizer_;
  std::string htmlFilePath_;
  std::string htmlBasePath_;
  objc::Weak<VXGettingStartedViewControllerDelegate> delegate_;
  objc::Weak<VXWebView> webView_;
  objc::Ref<VXLogCategory> logCategory_;
  bool awoken_ = false;
};
