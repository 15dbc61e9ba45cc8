/*
 * Holds what a collapsed Touch Bar item shows, the bar it stands for and a flag for whether that
 * bar is open. The show and dismiss actions only change the flag, and showing depends on a bar
 * having been set first.
 */
#pragma once

#include <string>

#include "Platform/AppKit/Image.h"
#include "Platform/AppKit/TouchBarItem.h"

namespace ns {

// A forward declaration is enough, since the bar is only held and compared with null here.
class TouchBar;

// A Touch Bar item that stands collapsed for another bar and opens it when touched
// (NSPopoverTouchBarItem). Whether the popover is shown is kept as data.
class PopoverTouchBarItem final : public TouchBarItem {
 public:
  using TouchBarItem::TouchBarItem;
  static objc::Ref<PopoverTouchBarItem> make(std::string identifier) {
    return std::make_shared<PopoverTouchBarItem>(std::move(identifier));
  }
  OBJC_OBJECT

  const objc::Ref<Image>& collapsedRepresentationImage() const { NS_MAIN_THREAD_ONLY(); return collapsedImage_; }
  void setCollapsedRepresentationImage(const objc::Ref<Image>& image) { NS_MAIN_THREAD_ONLY(); collapsedImage_ = image; }
  const std::string& collapsedRepresentationLabel() const { NS_MAIN_THREAD_ONLY(); return collapsedLabel_; }
  void setCollapsedRepresentationLabel(std::string label) { NS_MAIN_THREAD_ONLY(); collapsedLabel_ = std::move(label); }
  const objc::Ref<TouchBar>& popoverTouchBar() const { NS_MAIN_THREAD_ONLY(); return popoverTouchBar_; }
  void setPopoverTouchBar(const objc::Ref<TouchBar>& bar) { NS_MAIN_THREAD_ONLY(); popoverTouchBar_ = bar; }

  bool isPopoverShown() const { NS_MAIN_THREAD_ONLY(); return shown_; }
  // Without a bar there is nothing to open, so the flag becomes false even if it was true. The
  // argument, the action's sender, is not used.
  void showPopover(const objc::Value&) { NS_MAIN_THREAD_ONLY(); shown_ = popoverTouchBar_ != nullptr; }
  void dismissPopover(const objc::Value&) { NS_MAIN_THREAD_ONLY(); shown_ = false; }

 private:
  objc::Ref<Image> collapsedImage_;
  std::string collapsedLabel_;
  objc::Ref<TouchBar> popoverTouchBar_;
  bool shown_ = false;
};

}  // namespace ns
