#pragma once

#include "CorvixNativeUI/UI/Specialized/ColorPicker/VXColorView.h"
#include "Platform/AppKit/CollectionViewItem.h"

// A swatch cell of the colour picker's grid: its round view carries a swatch that lights up under
// the mouse, and a ring in the selection colour while the cell is selected.
class VXColorPickerViewItem : public ns::CollectionViewItem {
 public:
  static constexpr double cellBorderWidth = 2.5;

  static objc::Ref<VXColorPickerViewItem> make() { return std::make_shared<VXColorPickerViewItem>(); }
  OBJC_OBJECT

  // Held weakly, as an outlet.
  objc::Ref<VXColorView> colorView() const { return colorView_.lock(); }
  void setColorView(const objc::Ref<VXColorView>& view) { colorView_ = view; }

  void viewDidLoad() override;
  void setSelected(bool selected) override;
  void setHighlightState(HighlightState state) override;
  void prepareForReuse() override;

 protected:
  // The cell view's shape and the swatch's highlighting, once.
  virtual void configureOnLoad();
  void setRing(bool shown);

 private:
  objc::Weak<VXColorView> colorView_;
  bool didLoad_ = false;
};

// A cell with a label beside its swatch (the item's text field): a pill-shaped ring when selected,
// the swatch's selection border instead of hover.
class VXColorPickerLabeledViewItem final : public VXColorPickerViewItem {
 public:
  static objc::Ref<VXColorPickerLabeledViewItem> make() { return std::make_shared<VXColorPickerLabeledViewItem>(); }
  OBJC_OBJECT

 protected:
  void configureOnLoad() override;
};

// The cell that keeps the place of a switched-off entry.
class VXColorPickerHiddenViewItem final : public ns::CollectionViewItem {
 public:
  static objc::Ref<VXColorPickerHiddenViewItem> make() { return std::make_shared<VXColorPickerHiddenViewItem>(); }
  OBJC_OBJECT
};
