#pragma once

#include "Platform/AppKit/TouchBarItem.h"
#include "Platform/AppKit/View.h"

namespace ns {

// A Touch Bar item that shows a view of its own, usually a button or a segmented control
// (NSCustomTouchBarItem).
class CustomTouchBarItem final : public TouchBarItem {
 public:
  using TouchBarItem::TouchBarItem;
  static objc::Ref<CustomTouchBarItem> make(std::string identifier, const objc::Ref<View>& view);
  OBJC_OBJECT

  const objc::Ref<View>& view() const { NS_MAIN_THREAD_ONLY(); return view_; }
  void setView(const objc::Ref<View>& view) { NS_MAIN_THREAD_ONLY(); view_ = view; }

 private:
  objc::Ref<View> view_;
};

}  // namespace ns
