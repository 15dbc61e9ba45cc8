/*
 * Registers the picker's three cell classes with the Objective-C runtime and gives the swatch
 * cells their shape and selection look. Loading sets up the layer and the swatch once, with a
 * border that is there but transparent; selecting then changes just its colour and passes the
 * state on to the swatch. The swatch is a weak outlet and the view may not be loaded, so the
 * methods check for both.
 */
#include "CorvixNativeUI/UI/Specialized/ColorPicker/VXColorPickerViewItem.h"

#include "CorvixNativeUI/UI/Specialized/ColorPicker/VXColorPickerUtils.h"
#include "Platform/AppKit/Layer.h"
#include "Platform/ObjC/Registration.h"

using I = VXColorPickerViewItem;

OBJC_CLASS(VXColorPickerViewItem, "CorvixNativeUI.VXColorPickerViewItem", .alloc = ::objc::allocatorOf<I>(),
           .superclass = "NSCollectionViewItem",
           .instanceMethods = {
               {"colorView", &I::colorView},
               {"setColorView:", &I::setColorView},
               {"viewDidLoad", &I::viewDidLoad},
               {"setSelected:", &I::setSelected},
               {"setHighlightState:",
                [](I& item, std::int64_t state) {
                  // The message carries the state as a plain integer, so it is cast back to the
                  // enum here.
                  item.setHighlightState(static_cast<ns::CollectionViewItem::HighlightState>(state));
                }},
               {"prepareForReuse", &I::prepareForReuse},
           });
OBJC_CLASS(VXColorPickerLabeledViewItem, "CorvixNativeUI.VXColorPickerLabeledViewItem",
           .alloc = ::objc::allocatorOf<VXColorPickerLabeledViewItem>(),
           .superclass = "CorvixNativeUI.VXColorPickerViewItem");
OBJC_CLASS(VXColorPickerHiddenViewItem, "CorvixNativeUI.VXColorPickerHiddenViewItem",
           .alloc = ::objc::allocatorOf<VXColorPickerHiddenViewItem>(), .superclass = "NSCollectionViewItem");

void I::viewDidLoad() {
  NS_MAIN_THREAD_ONLY();
  ns::CollectionViewItem::viewDidLoad();
  // The guard keeps a repeated call from undoing later changes to the swatch's highlighting; the
  // superclass still gets each call.
  if (didLoad_) return;
  didLoad_ = true;
  configureOnLoad();
}

void I::configureOnLoad() {
  const auto& cell = view();
  cell->setWantsLayer(true);
  // Half the width plus a quarter point: a 20-point cell gets (20 + 0.5) * 0.5 = 10.25.
  cell->layer()->setCornerRadius((cell->frame().width() + 0.5) * 0.5);
  cell->layer()->setBorderWidth(cellBorderWidth);
  cell->layer()->setBorderColor(ns::Color::clear());
  if (const auto swatch = colorView()) {
    swatch->setEnableHighlighting(true);
    swatch->setEnableSelectionHighlighting(false);
  }
}

// Replaces the base setup instead of extending it. The radius comes from the height, so a cell of
// 200 by 20 gets 10 and becomes a pill.
void VXColorPickerLabeledViewItem::configureOnLoad() {
  const auto& cell = view();
  cell->setWantsLayer(true);
  cell->layer()->setCornerRadius(cell->frame().height() * 0.5);
  cell->layer()->setBorderWidth(VXColorView::borderWidth);
  cell->layer()->setBorderColor(ns::Color::clear());
  if (const auto swatch = colorView()) {
    swatch->setEnableHighlighting(false);
    swatch->setEnableSelectionHighlighting(true);
  }
}

void I::setRing(bool shown) {
  // Checked before view() is called, so that selecting a cell does not load its view.
  if (!isViewLoaded()) return;
  const auto& cell = view();
  if (!cell->layer()) return;
  // The colour is looked up for the appearance at the time of the call, so a switch to dark
  // reaches the ring with the next setSelected.
  const auto appearance = cell->effectiveAppearance();
  cell->layer()->setBorderColor(shown ? VXColorPickerUtils::selectionColorForAppearance(appearance) : ns::Color::clear());
}

void I::setSelected(bool selected) {
  NS_MAIN_THREAD_ONLY();
  ns::CollectionViewItem::setSelected(selected);
  if (const auto swatch = colorView()) swatch->setIsSelected(selected);
  setRing(selected);
}

void I::setHighlightState(HighlightState state) {
  NS_MAIN_THREAD_ONLY();
  ns::CollectionViewItem::setHighlightState(state);
  // A selected cell stays lit in the other highlight states too, for example forDeselection. The
  // ring does not change here.
  if (const auto swatch = colorView()) swatch->setIsSelected(state == HighlightState::forSelection || isSelected());
}

void I::prepareForReuse() {
  NS_MAIN_THREAD_ONLY();
  if (const auto swatch = colorView()) swatch->prepareForReuse();
  // Clears the ring without loading a view for the purpose.
  if (isViewLoaded())
    if (const auto& cell = view(); cell->layer()) cell->layer()->setBorderColor(ns::Color::clear());
  ns::CollectionViewItem::prepareForReuse();
}
