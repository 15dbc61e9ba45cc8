#pragma once

#include <atomic>

#include "CorvixNativeUI/Networking/HTMLLoader/VXHTMLLoader.h"
#include "Platform/ObjC/Object.h"

// Loads a page in a web view that is never shown and hands back the document element's outer
// HTML once the page has loaded and a further `delay` has passed, so markup built by the page's
// scripts is included. Each load works with its own web view and copies of the values taken when
// it is called; releasing the loader does not end a load. Callable from any thread; the web work
// and the completion run on the main thread. The HTTP status is not examined.
class VXWebViewHTMLLoader final : public objc::Object, public VXHTMLLoader {
 public:
  VXWebViewHTMLLoader() = default;
  static objc::Ref<VXWebViewHTMLLoader> make(objc::Ref<ns::URL> url, std::optional<std::string> userAgentString, double timeout);
  OBJC_OBJECT

  void initWithURL(objc::Ref<ns::URL> url, std::optional<std::string> userAgentString, double timeout);

  objc::Ref<ns::URL> url() const override { return url_; }
  std::optional<std::string> userAgentString() const override { return userAgentString_; }
  double timeout() const override { return timeout_; }
  // Seconds to wait after the page has finished loading before its HTML is read.
  double delay() const { return delay_.load(); }
  void setDelay(double delay) { delay_.store(delay); }

  // A loader without a URL completes with NSURLErrorBadURL.
  void load(Completion completion) override;

 private:
  objc::Ref<ns::URL> url_;
  std::optional<std::string> userAgentString_;
  double timeout_ = 0;
  std::atomic<double> delay_{0};
};
