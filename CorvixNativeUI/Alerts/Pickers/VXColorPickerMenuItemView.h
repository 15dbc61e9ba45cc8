#pragma once

#include <optional>

#include "CorvixNativeUI/Alerts/Pickers/VXColorPickerMenuItemColor.h"
#include "CorvixNativeUI/Alerts/Pickers/VXColorPickerMenuItemViewDelegate.h"
#include "Platform/AppKit/Color.h"
#include "Platform/AppKit/View.h"

// The view of a menu item offering a row of eight round colour dots, "None" first. Hovering a
// dot highlights it and makes it the selected colour; clicking one sends the item's action and
// closes the menu; the colour in force (the delegate's) carries a small white mark.
class VXColorPickerMenuItemView final : public ns::View {
 public:
  static constexpr ns::Size recommendedSize{192, 26};
  static constexpr const char* trackerKey = "VXColorPickerMenuItemViewTrackerKey";

  using ns::View::View;
  static objc::Ref<VXColorPickerMenuItemView> make(ns::Rect frame);
  OBJC_OBJECT
  // Sets the frame and, once, the tracking areas of the dots.
  void initWithFrame(ns::Rect frame);

  objc::Ref<VXColorPickerMenuItemViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const objc::Ref<VXColorPickerMenuItemViewDelegate>& delegate) { delegate_ = delegate; }
  VXColorPickerMenuItemColor selectedColor() const { return selectedColor_; }
  void setSelectedColor(VXColorPickerMenuItemColor color) { selectedColor_ = color; }
  bool isTrackingEntered() const { return trackingEntered_; }

  // The system colour drawn for a case; nothing for "None".
  static objc::Ref<ns::Color> nsColorForColor(VXColorPickerMenuItemColor color);
  // The dot's square in the view's own coordinates.
  static ns::Rect dotRect(VXColorPickerMenuItemColor color);

  void mouseEntered(const objc::Ref<ns::Event>& event) override;
  void mouseExited(const objc::Ref<ns::Event>& event) override;
  void mouseUp(const objc::Ref<ns::Event>& event) override;
  void rightMouseUp(const objc::Ref<ns::Event>& event) override;
  void draw(ns::Rect dirtyRect) override;

 private:
  void hover(const objc::Ref<ns::Event>& event, bool entered);
  void pick();
  // The delegate's colour; "None" without a delegate, nothing for an answer that is no colour.
  std::optional<VXColorPickerMenuItemColor> currentColor();

  objc::Weak<VXColorPickerMenuItemViewDelegate> delegate_;
  VXColorPickerMenuItemColor selectedColor_ = VXColorPickerMenuItemColor::none;
  bool trackingEntered_ = false;
  bool tracksDots_ = false;
};
