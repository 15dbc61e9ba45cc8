/*
 * Bundles a posted body with its handler name and its origin: the web view, the frame and the
 * content world. Everything is set in the constructor and then only read.
 */
#pragma once

#include <string>

#include "Platform/WebKit/WKContentWorld.h"
#include "Platform/WebKit/WKFrameInfo.h"

namespace ns {

class WKWebView;

// What a page posted to a message handler: the body as a runtime value and the handler's name.
class WKScriptMessage final : public objc::Object {
 public:
  WKScriptMessage(objc::Value body, std::string name, objc::Weak<WKWebView> webView, objc::Ref<WKFrameInfo> frameInfo,
                  objc::Ref<WKContentWorld> world)
      : body_(std::move(body)),
        name_(std::move(name)),
        webView_(std::move(webView)),
        frameInfo_(std::move(frameInfo)),
        world_(std::move(world)) {}
  OBJC_OBJECT

  const objc::Value& body() const { return body_; }
  const std::string& name() const { return name_; }
  // Gives null when the view has gone, for instance if the message was kept longer than the view.
  objc::Ref<WKWebView> webView() const { return webView_.lock(); }
  const objc::Ref<WKFrameInfo>& frameInfo() const { return frameInfo_; }
  const objc::Ref<WKContentWorld>& world() const { return world_; }

 private:
  objc::Value body_;
  std::string name_;
  // Weak so that a stored message does not itself keep the view alive.
  objc::Weak<WKWebView> webView_;
  objc::Ref<WKFrameInfo> frameInfo_;
  objc::Ref<WKContentWorld> world_;
};

}  // namespace ns
