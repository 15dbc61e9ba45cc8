/*
 * Declares the controller of one tab and the state it keeps between events. Label, icon and
 * selection are plain fields that hold their values with or without a view, while the controls
 * showing them are weak outlets that can be null. A drag runs over three handlers: mouseDown
 * records a location, mouseDragged asks the bar and moves the view, and mouseUp hands the cell
 * back to the bar.
 */
#pragma once

#include <optional>
#include <string>

#include "CorvixNativeUI/UI/Generic/TabBar/VXTabBarTabCloseButton.h"
#include "Platform/AppKit/Box.h"
#include "Platform/AppKit/ImageView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/ViewController.h"
#include "Platform/AppKit/VisualEffectView.h"

class VXTabBarViewController;

// One tab of a tab bar: icon, label, separators, close button and a background shown while the
// tab is selected. The bar makes, owns and places it; the tab reports clicks, close requests and
// drags back to its bar, which it holds weakly.
class VXTabBarCellViewController : public ns::ViewController {
 public:
  // Key under which the view builder is registered and later looked up; both sides read this
  // constant.
  static constexpr const char* interfaceFileName = "VXTabBarCellView";
  static constexpr const char* logPrefix = "VXTabBarCellViewController DEBUG - ";
  // Constant, in points, of the label's centring constraint while an icon is set; without an icon
  // it is 0.
  static constexpr double labelCenterOffsetWithIcon = 11.0;

  VXTabBarCellViewController() = default;
  static objc::Ref<VXTabBarCellViewController> make(const objc::Ref<VXTabBarViewController>& tabBar);
  OBJC_OBJECT
  void initWithTabBar(const objc::Ref<VXTabBarViewController>& tabBar);

  void loadView() override;
  void viewDidLoad() override;

  // Null once the bar has been destroyed, so callers have to check the result.
  objc::Ref<VXTabBarViewController> tabBar() const { return tabBar_.lock(); }
  const std::string& label() const { return label_; }
  void setLabel(std::string label);
  const objc::Ref<ns::Image>& icon() const { return icon_; }
  void setIcon(const objc::Ref<ns::Image>& icon);
  bool isSelected() const { return isSelected_; }
  void setIsSelected(bool selected);
  bool didLoad() const { return didLoad_; }
  bool isDragging() const { return isDragging_; }
  // Empty until a first press has been recorded; mouseDragged refuses to move the tab without it.
  const std::optional<ns::Point>& lastDragLocation() const { return lastDragLocation_; }

  void updateSeparators();
  void updateVisualEffectView();
  // Ends a drag the bar no longer knows of (its tab was removed meanwhile).
  void endDragging() { isDragging_ = false; }

  void mouseDown(const objc::Ref<ns::Event>& event) override;
  void mouseDragged(const objc::Ref<ns::Event>& event) override;
  void mouseUp(const objc::Ref<ns::Event>& event) override;
  void mouseEntered(const objc::Ref<ns::Event>& event) override;
  void mouseExited(const objc::Ref<ns::Event>& event) override;
  void closeButton_action(const objc::Value& sender);

  // Outlets, connected by the interface builder.
#define VX_TAB_CELL_OUTLET(Type, name, setter)                             \
  objc::Ref<Type> name() const { return name##_.lock(); }                 \
  void setter(const objc::Ref<Type>& view) { name##_ = view; }
  // Each outlet returns null before it is connected and again after its object is destroyed. The
  // setters only store the reference and refresh nothing.
  VX_TAB_CELL_OUTLET(ns::VisualEffectView, visualEffectViewBackground, setVisualEffectViewBackground)
  VX_TAB_CELL_OUTLET(ns::LayoutConstraint, constraintVisualEffectViewBackgroundTrailing,
                     setConstraintVisualEffectViewBackgroundTrailing)
  VX_TAB_CELL_OUTLET(ns::ImageView, imageViewIcon, setImageViewIcon)
  VX_TAB_CELL_OUTLET(ns::TextField, textFieldLabel, setTextFieldLabel)
  VX_TAB_CELL_OUTLET(ns::Box, lineLeftSeparator, setLineLeftSeparator)
  VX_TAB_CELL_OUTLET(ns::Box, lineRightSeparator, setLineRightSeparator)
  VX_TAB_CELL_OUTLET(ns::LayoutConstraint, constraintLabelCenterAlignment, setConstraintLabelCenterAlignment)
  VX_TAB_CELL_OUTLET(VXTabBarTabCloseButton, closeButton, setCloseButton)
#undef VX_TAB_CELL_OUTLET

 private:
  void didUpdateLabel();
  void didUpdateIcon();
  void fadeCloseButton(double alpha);
  objc::Ref<VXTabBarTabCloseButton> requiredCloseButton() const;
  static void log(const std::string& message);

  // Set at the start of viewDidLoad and not cleared afterwards, so the setup runs once per cell.
  bool didLoad_ = false;
  // In the coordinates of the view's superview. It moves on with each handled drag event and is
  // kept after mouseUp until a later press replaces it.
  std::optional<ns::Point> lastDragLocation_;
  // True from the bar's consent to a drag until the drop has been handled or endDragging is
  // called.
  bool isDragging_ = false;
  // Weak because the bar owns its cells; a strong reference back would keep both alive forever.
  objc::Weak<VXTabBarViewController> tabBar_;
  std::string label_;
  // May be null, which also means that the label is centred without an offset.
  objc::Ref<ns::Image> icon_;
  bool isSelected_ = false;

  // The view hierarchy owns these objects, so the outlets don't prolong their lives.
  objc::Weak<ns::VisualEffectView> visualEffectViewBackground_;
  objc::Weak<ns::LayoutConstraint> constraintVisualEffectViewBackgroundTrailing_;
  objc::Weak<ns::ImageView> imageViewIcon_;
  objc::Weak<ns::TextField> textFieldLabel_;
  objc::Weak<ns::Box> lineLeftSeparator_;
  objc::Weak<ns::Box> lineRightSeparator_;
  objc::Weak<ns::LayoutConstraint> constraintLabelCenterAlignment_;
  objc::Weak<VXTabBarTabCloseButton> closeButton_;
};
