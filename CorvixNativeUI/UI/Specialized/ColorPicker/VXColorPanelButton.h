#pragma once

#include "CorvixNativeUI/Alerts/Pickers/VXColorPanelViewController.h"
#include "CorvixNativeUI/UI/Specialized/ColorPicker/VXColorButton.h"
#include "CorvixNativeUI/UI/Specialized/ColorPicker/VXColorPanelButtonDelegate.h"
#include "Platform/AppKit/Dragging.h"
#include "Platform/AppKit/Popover.h"

// A colour button for a free colour: a click opens the shared colour panel in a popover beside
// the button, and every colour picked there shows on the swatch and reaches the delegate. The
// button tracks its own presses: a drag of more than 5 points drags its colour out instead, and a
// colour dropped on it becomes its colour. Main thread only.
class VXColorPanelButton final : public VXColorButton, public VXColorPanelViewControllerDelegate {
 public:
  static constexpr double dragThreshold = 5.0;
  static constexpr ns::Size dragImageSize{16, 16};
  static constexpr double dragImageCornerRadius = 4.0;

  VXColorPanelButton();
  ~VXColorPanelButton() override;
  static objc::Ref<VXColorPanelButton> make(ns::Rect frame = {});
  OBJC_OBJECT

  objc::Ref<VXColorPanelButtonDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const objc::Ref<VXColorPanelButtonDelegate>& delegate) { delegate_ = delegate; }
  std::uint64_t preferredPopoverEdge() const { return preferredPopoverEdge_; }
  void setPreferredPopoverEdge(std::uint64_t edge) { preferredPopoverEdge_ = edge; }
  const objc::Ref<ns::Color>& color() const { return color_; }
  // A nil colour raises NSInvalidArgumentException and keeps the old one.
  void setColor(const objc::Ref<ns::Color>& color);
  const objc::Ref<ns::Popover>& colorPanelPopover() const { return popover_; }
  const objc::Ref<VXColorPanelViewController>& colorPanelViewController() const { return controller_; }

  void commonAfterInit() override;
  // The model sends no viewDidHide: hiding the button sends it here.
  void setHidden(bool hidden) override;
  void viewDidHide();
  void mouseDown(const objc::Ref<ns::Event>& event) override;
  void buttonDidClick(const objc::Value& sender);
  void popoverWillClose(const objc::Value& notification);
  std::uint64_t draggingSessionSourceOperationMask(const objc::Value& session, std::int64_t context) const;
  std::uint64_t draggingEntered(const objc::Ref<ns::DraggingInfo>& info) const;
  bool performDragOperation(const objc::Ref<ns::DraggingInfo>& info);
  void colorPanelViewControllerDidChangeColor(const objc::Ref<VXColorPanelViewController>& controller,
                                              const objc::Ref<ns::Color>& color) override;

 private:
  void dragOut(const objc::Ref<ns::Event>& event);

  objc::Weak<VXColorPanelButtonDelegate> delegate_;
  std::uint64_t preferredPopoverEdge_ = static_cast<std::uint64_t>(ns::RectEdge::maxX);
  objc::Ref<ns::Color> color_ = ns::Color::black();
  objc::Ref<VXColorPanelViewController> controller_ = VXColorPanelViewController::make();
  objc::Ref<ns::Popover> popover_;
};
