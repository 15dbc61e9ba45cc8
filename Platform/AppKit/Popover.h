#pragma once

#include "Platform/AppKit/Appearance.h"
#include "Platform/AppKit/MainThreadChecker.h"

namespace ns {

// A popover: its own appearance, else the application's.
class Popover final : public objc::Object {
 public:
  static objc::Ref<Popover> make() { return std::make_shared<Popover>(); }
  OBJC_OBJECT

  const objc::Ref<Appearance>& appearance() const { NS_MAIN_THREAD_ONLY(); return appearance_; }
  void setAppearance(objc::Ref<Appearance> appearance) { NS_MAIN_THREAD_ONLY(); appearance_ = std::move(appearance); }
  objc::Ref<Appearance> effectiveAppearance() const;

 private:
  objc::Ref<Appearance> appearance_;
};

}  // namespace ns
