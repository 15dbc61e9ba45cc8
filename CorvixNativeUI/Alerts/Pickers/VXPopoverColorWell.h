#pragma once

#include "CorvixNativeUI/Alerts/Pickers/VXColorPanelViewController.h"
#include "CorvixNativeUI/Alerts/Pickers/VXPopoverColorWellDelegate.h"
#include "Platform/AppKit/ColorWell.h"
#include "Platform/AppKit/Popover.h"

// A colour well that shows the shared colour panel in a popover beside itself instead of the
// floating panel, takes each colour picked there and tells its delegate. Activating one puts
// every other colour well away first, so one well at a time holds the panel.
class VXPopoverColorWell final : public ns::ColorWell, public VXColorPanelViewControllerDelegate {
 public:
  explicit VXPopoverColorWell(ns::Rect frame = {});
  ~VXPopoverColorWell() override;
  static objc::Ref<VXPopoverColorWell> make(ns::Rect frame = {}) { return std::make_shared<VXPopoverColorWell>(frame); }
  OBJC_OBJECT

  objc::Ref<VXPopoverColorWellDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const objc::Ref<VXPopoverColorWellDelegate>& delegate) { delegate_ = delegate; }
  const objc::Ref<VXColorPanelViewController>& colorPanelViewController() const { return controller_; }

  // Shows the popover at the well's right-hand side; the exclusive flag does not matter. A well
  // outside a window cannot show one and does nothing.
  void activate(bool exclusive) override;
  void deactivate() override;
  void viewDidMoveToSuperview() override;
  void popoverWillClose(const objc::Value& notification);

  void colorPanelViewControllerDidChangeColor(const objc::Ref<VXColorPanelViewController>& controller,
                                              const objc::Ref<ns::Color>& color) override;

  // The wells inside a view hierarchy now, one entry per move into a superview.
  static std::vector<objc::Ref<VXPopoverColorWell>> wellsInViews();

 private:
  objc::Ref<VXColorPanelViewController> controller_;
  objc::Weak<VXPopoverColorWellDelegate> delegate_;
};
