#pragma once

#include "Platform/AppKit/MainThreadChecker.h"
#include "Platform/ObjC/Object.h"

namespace ns {

// The application's font manager (NSFontManager), which the font panel reports font changes
// through. Its delegate is held weakly.
class FontManager final : public objc::Object {
 public:
  static const objc::Ref<FontManager>& shared();
  OBJC_OBJECT

  objc::Id delegate() const { NS_MAIN_THREAD_ONLY(); return delegate_.lock(); }
  void setDelegate(const objc::Id& delegate) { NS_MAIN_THREAD_ONLY(); delegate_ = delegate; }

 private:
  objc::Weak<objc::Object> delegate_;
};

}  // namespace ns
