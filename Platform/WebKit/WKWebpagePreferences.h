#pragma once

#include "Platform/ObjC/Object.h"

namespace ns {

// What pages loaded by a view may do. With content scripts off, a page's own scripts (script
// elements, handlers, javascript: links) never run; the application's scripts still do.
class WKWebpagePreferences final : public objc::Object {
 public:
  static objc::Ref<WKWebpagePreferences> make() { return std::make_shared<WKWebpagePreferences>(); }
  OBJC_OBJECT

  bool allowsContentJavaScript() const { return allowsContentJavaScript_; }
  void setAllowsContentJavaScript(bool allows) { allowsContentJavaScript_ = allows; }

 private:
  bool allowsContentJavaScript_ = true;
};

}  // namespace ns
