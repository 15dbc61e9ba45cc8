/*
 * Describes a frame by whether it is the main one, its request and the web view it belongs to, all
 * fixed at construction.
 */
#pragma once

#include "Platform/Foundation/URLRequest.h"

namespace ns {

class WKWebView;

// The frame a navigation or a script message comes from.
class WKFrameInfo final : public objc::Object {
 public:
  WKFrameInfo(bool isMainFrame, objc::Ref<URLRequest> request, objc::Weak<WKWebView> webView)
      : isMainFrame_(isMainFrame), request_(std::move(request)), webView_(std::move(webView)) {}
  OBJC_OBJECT

  bool isMainFrame() const { return isMainFrame_; }
  const objc::Ref<URLRequest>& request() const { return request_; }
  // Null once the view is gone, so callers must check it.
  objc::Ref<WKWebView> webView() const { return webView_.lock(); }

 private:
  bool isMainFrame_;
  objc::Ref<URLRequest> request_;
  objc::Weak<WKWebView> webView_;
};

}  // namespace ns
