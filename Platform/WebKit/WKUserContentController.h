#pragma once

#include <string>
#include <vector>

#include "Platform/WebKit/WKContentWorld.h"
#include "Platform/WebKit/WKScriptMessageHandler.h"
#include "Platform/WebKit/WKUserScript.h"

namespace ns {

class WKWebView;

// The scripts and message handlers that web views of a configuration share; its views follow
// every change at once. Handlers are held strongly.
class WKUserContentController final : public objc::Object {
 public:
  struct Handler {
    std::string name;
    objc::Ref<WKContentWorld> world;
    objc::Ref<WKScriptMessageHandler> handler;
  };

  static objc::Ref<WKUserContentController> make() { return std::make_shared<WKUserContentController>(); }
  OBJC_OBJECT

  const std::vector<objc::Ref<WKUserScript>>& userScripts() const { return scripts_; }
  void addUserScript(const objc::Ref<WKUserScript>& script);
  void removeAllUserScripts();

  // A second handler of the same name in the same world raises NSInvalidArgumentException.
  void addScriptMessageHandler(const objc::Ref<WKScriptMessageHandler>& handler, const objc::Ref<WKContentWorld>& world,
                               const std::string& name);
  void removeScriptMessageHandler(const std::string& name, const objc::Ref<WKContentWorld>& world);
  void removeAllScriptMessageHandlers();
  const std::vector<Handler>& handlers() const { return handlers_; }
  objc::Ref<WKScriptMessageHandler> handler(const std::string& name, const std::optional<std::string>& engineWorld) const;

  // A view made with the controller follows its changes while it lives.
  void attach(const objc::Ref<WKWebView>& view);

 private:
  void changed();

  std::vector<objc::Ref<WKUserScript>> scripts_;
  std::vector<Handler> handlers_;
  std::vector<objc::Weak<WKWebView>> views_;
};

}  // namespace ns
