#pragma once

#include "Platform/ObjC/Object.h"

namespace ns {

// The preferences of web views made with a configuration; a view reads them when it is made.
class WKPreferences final : public objc::Object {
 public:
  static objc::Ref<WKPreferences> make() { return std::make_shared<WKPreferences>(); }
  OBJC_OBJECT

  bool javaScriptEnabled() const { return javaScriptEnabled_; }
  void setJavaScriptEnabled(bool enabled) { javaScriptEnabled_ = enabled; }
  bool javaScriptCanOpenWindowsAutomatically() const { return canOpenWindows_; }
  void setJavaScriptCanOpenWindowsAutomatically(bool can) { canOpenWindows_ = can; }
  // The engine's developer tools: with them its context menu offers the element inspector.
  bool developerExtrasEnabled() const { return developerExtrasEnabled_; }
  void setDeveloperExtrasEnabled(bool enabled) { developerExtrasEnabled_ = enabled; }
  double minimumFontSize() const { return minimumFontSize_; }
  void setMinimumFontSize(double size) { minimumFontSize_ = size; }
  objc::Ref<WKPreferences> copy() const;

 private:
  bool javaScriptEnabled_ = true;
  bool canOpenWindows_ = true;
  double minimumFontSize_ = 0;
  bool developerExtrasEnabled_ = false;
};

}  // namespace ns
