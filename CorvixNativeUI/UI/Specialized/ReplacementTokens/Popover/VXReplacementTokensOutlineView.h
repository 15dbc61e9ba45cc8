#pragma once

#include <memory>

#include "Platform/AppKit/OutlineView.h"
#include "Platform/AppKit/TrackingArea.h"

class VXReplacementTokensOutlineView;

// What the popover picker's outline reports of the pointer and of four keys (C++ only).
class VXReplacementTokensOutlineViewInputDelegate {
 public:
  virtual ~VXReplacementTokensOutlineViewInputDelegate() = default;
  virtual bool outlineViewShouldHoverItem(VXReplacementTokensOutlineView& outline, const objc::Value& item) = 0;
  virtual void outlineViewDidPressReturn(VXReplacementTokensOutlineView& outline) = 0;
  virtual void outlineViewDidPressEscape(VXReplacementTokensOutlineView& outline) = 0;
  virtual void outlineViewDidPressCursorUp(VXReplacementTokensOutlineView& outline) = 0;
  virtual void outlineViewDidPressCursorDown(VXReplacementTokensOutlineView& outline) = 0;
};

// The popover picker's outline: the row under the pointer becomes the selection when the input
// delegate lets it, and Return, Escape and the up and down arrows go to that delegate while one
// is set. Main thread only.
class VXReplacementTokensOutlineView final : public ns::OutlineView {
 public:
  static constexpr std::uint16_t returnKeyCode = 36;
  static constexpr std::uint16_t escapeKeyCode = 53;
  static constexpr std::uint16_t upArrowKeyCode = 126;
  static constexpr std::uint16_t downArrowKeyCode = 125;

  using ns::OutlineView::OutlineView;
  static objc::Ref<VXReplacementTokensOutlineView> make(ns::Rect frame = {}) {
    return std::make_shared<VXReplacementTokensOutlineView>(frame);
  }
  OBJC_OBJECT

  std::shared_ptr<VXReplacementTokensOutlineViewInputDelegate> inputDelegate() const { return inputDelegate_.lock(); }
  void setInputDelegate(const std::shared_ptr<VXReplacementTokensOutlineViewInputDelegate>& delegate) {
    inputDelegate_ = delegate;
  }
  const objc::Ref<ns::TrackingArea>& trackingArea() const { return trackingArea_; }

  void updateTrackingAreas() override;
  void mouseMoved(const objc::Ref<ns::Event>& event) override;
  // The four keys while an input delegate is set, as key equivalents of the window, so they reach
  // it whichever view is first responder; false for every other key.
  bool performKeyEquivalent(const objc::Ref<ns::Event>& event);

 private:
  std::weak_ptr<VXReplacementTokensOutlineViewInputDelegate> inputDelegate_;
  objc::Ref<ns::TrackingArea> trackingArea_;
};
