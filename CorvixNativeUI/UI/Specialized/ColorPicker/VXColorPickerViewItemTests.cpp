/*
 * Checks the picker's cells on their own, without a grid: how loading shapes them, how selection
 * and highlight state reach the swatch and the ring, and what reuse clears. A helper builds each
 * cell with its view and swatch, and some calls go through runtime messages so that the class
 * registration is exercised as well.
 */
#include "CorvixNativeUI/UI/Specialized/ColorPicker/VXColorPickerViewItem.h"

#include <gtest/gtest.h>

#include "Platform/AppKit/Appearance.h"
#include "Platform/AppKit/Layer.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/UserDriver.h"

namespace {

using objc::Ref;
using State = ns::CollectionViewItem::HighlightState;

// An item whose view holds its swatch, as its interface file makes it.
template <class Item>
Ref<Item> itemWithSwatch(ns::Rect frame, Ref<VXColorView>& swatch) {
  auto item = Item::make();
  item->setView(ns::View::make(frame));
  // Inset by 2 points on each side, so a 20 by 20 cell gets a 16 by 16 swatch. The view owns it as
  // a subview, since the item's outlet is weak.
  swatch = VXColorView::make({2, 2, frame.width() - 4, frame.height() - 4});
  item->view()->addSubview(swatch);
  item->setColorView(swatch);
  // Has to come after setColorView, because the one-time setup configures the swatch it finds at
  // that moment.
  item->viewDidLoad();
  return item;
}

TEST(VXColorPickerViewItemTests, ASwatchCellIsRoundLightsUpAndRingsWhileSelected) {
  UserDriver driver;
  Ref<VXColorView> swatch;
  const auto item = itemWithSwatch<VXColorPickerViewItem>({0, 0, 20, 20}, swatch);
  const auto& layer = item->view()->layer();
  ASSERT_TRUE(layer);
  // (20 + 0.5) * 0.5 = 10.25.
  EXPECT_EQ(layer->cornerRadius(), 10.25);
  EXPECT_EQ(layer->borderWidth(), 2.5);
  EXPECT_TRUE(swatch->enableHighlighting());
  EXPECT_FALSE(swatch->enableSelectionHighlighting());
  item->viewDidLoad();
  // Set against what the setup would choose, so a second run of it would show.
  swatch->setEnableHighlighting(false);
  item->viewDidLoad();
  EXPECT_FALSE(swatch->enableHighlighting()) << "set up once";

  objc::send(objc::Value(item), "setSelected:", true);
  EXPECT_TRUE(swatch->isSelected());
  EXPECT_TRUE(layer->borderColor()->isEqual(objc::Value(ns::Color::black())));
  item->view()->setAppearance(ns::Appearance::darkAqua());
  // Selected again although it already is, because the ring takes its colour from the appearance
  // when setSelected runs.
  item->setSelected(true);
  EXPECT_TRUE(layer->borderColor()->isEqual(objc::Value(ns::Color::white())));
  item->setSelected(false);
  EXPECT_TRUE(layer->borderColor()->isEqual(objc::Value(ns::Color::clear())));

  // Held down for selection the swatch shows selected; otherwise it follows the selection.
  const struct {
    State state;
    bool selected;
    bool shown;
  } cases[] = {{State::forSelection, false, true}, {State::forDeselection, true, true},
               {State::none, false, false}, {State::asDropTarget, false, false}};
  for (const auto& c : cases) {
    item->setSelected(c.selected);
    objc::send(objc::Value(item), "setHighlightState:", static_cast<std::int64_t>(c.state));
    EXPECT_EQ(swatch->isSelected(), c.shown) << static_cast<int>(c.state);
  }

  item->setSelected(true);
  // Puts the swatch into hover as well, so reuse has both states and the ring to clear.
  swatch->mouseEntered(nullptr);
  item->prepareForReuse();
  EXPECT_FALSE(swatch->isSelected());
  EXPECT_FALSE(swatch->isMouseInside());
  EXPECT_TRUE(layer->borderColor()->isEqual(objc::Value(ns::Color::clear())));
}

TEST(VXColorPickerViewItemTests, ALabelledCellIsAPillWithTheSwatchsSelectionBorder) {
  UserDriver driver;
  Ref<VXColorView> swatch;
  const auto item = itemWithSwatch<VXColorPickerLabeledViewItem>({0, 0, 200, 20}, swatch);
  EXPECT_EQ(item->view()->layer()->cornerRadius(), 10);
  EXPECT_EQ(item->view()->layer()->borderWidth(), 1.5);
  EXPECT_FALSE(swatch->enableHighlighting());
  EXPECT_TRUE(swatch->enableSelectionHighlighting());
  item->setSelected(true);
  // Looks at the swatch's own layer, not the cell's: a labelled cell draws a border there besides
  // its pill ring.
  EXPECT_TRUE(swatch->layer()->borderColor()->isEqual(objc::Value(ns::Color::black())));

  for (const char* name : {"CorvixNativeUI.VXColorPickerViewItem", "CorvixNativeUI.VXColorPickerLabeledViewItem",
                           "CorvixNativeUI.VXColorPickerHiddenViewItem"})
    EXPECT_TRUE(objc::isKindOfClass(objc::send(objc::Value(objc::getClass(name)), "new"),
                                    ns::CollectionViewItem::runtimeClass()))
        << name;
  const auto bare = VXColorPickerViewItem::make();
  bare->setSelected(true);
  EXPECT_FALSE(bare->isViewLoaded()) << "selection without a view makes none";
}

}  // namespace
