#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/AppKit/Color.h"
#include "Platform/AppKit/SegmentedControl.h"
#include "Platform/AppKit/ToolbarItem.h"
#include "Platform/AppKit/ViewController.h"

class VXColorPanelViewController;

// Told of every colour the shared colour panel changes to while a controller holds its content.
class VXColorPanelViewControllerDelegate {
 public:
  virtual ~VXColorPanelViewControllerDelegate() = default;
  virtual void colorPanelViewControllerDidChangeColor(const objc::Ref<VXColorPanelViewController>& controller,
                                                      const objc::Ref<ns::Color>& color) = 0;
};

// Shows the shared colour panel inside its own view, for a popover: while the view is on screen
// it holds the panel's content, a segmented control in place of the panel's toolbar above it, and
// reports each colour change of the panel to its delegate. Disappearing gives the content back.
class VXColorPanelViewController : public ns::ViewController {
 public:
  static constexpr double toolbarHeight = 20;
  static constexpr double toolbarXMargin = 6;
  static constexpr double toolbarTopYMargin = 10;
  static constexpr double toolbarBottomYMargin = 4;
  static constexpr const char* colorKeyPath = "color";
  static constexpr const char* colorSwatchClassName = "NSColorSwatch";
  static constexpr const char* updateSwatchSelector = "updateSwatch";

  VXColorPanelViewController() = default;
  ~VXColorPanelViewController() override;
  static objc::Ref<VXColorPanelViewController> make() { return std::make_shared<VXColorPanelViewController>(); }
  OBJC_OBJECT

  objc::Ref<VXColorPanelViewControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const objc::Ref<VXColorPanelViewControllerDelegate>& delegate) { delegate_ = delegate; }
  bool isObserving() const { return isObserving_; }
  // The panel's content while it is held here, and the segmented control above it.
  const objc::Ref<ns::View>& colorView() const { return colorView_; }
  const objc::Ref<ns::SegmentedControl>& toolbarView() const { return toolbarView_; }

  // A plain view as wide as the panel's content and the control's height and margins taller.
  void loadView() override;
  void viewWillAppear() override;
  void viewWillDisappear() override;
  // Gives the content back and stops observing; nothing when nothing is held.
  void unembedColorPanel();

  void observeValue(const std::string& keyPath, const objc::Value& object, const objc::Dictionary& change,
                    const objc::Value& context);
  // The segmented control's action: the matching toolbar button's action, as clicking it does.
  void toolbarSegmentAction(const objc::Ref<ns::SegmentedControl>& sender);

  // The first view below the view (depth first, each view before its children) whose class is
  // the panel's swatch class.
  static objc::Ref<ns::View> findSwatchInSubviews(const objc::Ref<ns::View>& view);

 private:
  void embedColorPanel();
  objc::Ref<ns::SegmentedControl> createToolbarView();
  void giveBack(const objc::Value& observer);

  objc::Weak<VXColorPanelViewControllerDelegate> delegate_;
  bool isObserving_ = false;
  objc::Ref<ns::View> colorView_;
  objc::Ref<ns::SegmentedControl> toolbarView_;
  // The toolbar item index of each segment: items without an image have none.
  std::vector<std::size_t> segmentItems_;
};
