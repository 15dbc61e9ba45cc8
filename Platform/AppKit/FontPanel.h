#pragma once

#include "Platform/AppKit/Window.h"

namespace ns {

// The application's one font panel (NSFontPanel), a floating window made by the font manager.
// An accessory view, when set, sits at the bottom of its content.
class FontPanel final : public Window {
 public:
  static constexpr Size contentSize{460, 240};

  FontPanel() = default;
  OBJC_OBJECT

  // The shared panel, made on first use when asked to; nothing otherwise.
  static objc::Ref<FontPanel> shared(bool create);

  const objc::Ref<View>& accessoryView() const { NS_MAIN_THREAD_ONLY(); return accessoryView_; }
  void setAccessoryView(const objc::Ref<View>& view);

 private:
  objc::Ref<View> accessoryView_;
};

}  // namespace ns
