/*
 * Checks that a pill draws through its layer: fixed radius and border width, and clear colours
 * until some are set. The tests change the pill through its C++ methods and through runtime
 * selectors, then read the layer back, so both routes must end in the same state.
 */
#include "CorvixNativeUI/UI/Generic/VXPillView.h"

#include <gtest/gtest.h>

#include "Platform/AppKit/Appearance.h"
#include "Platform/ObjC/Send.h"

namespace {

TEST(VXPillViewTests, ANewPillIsClearWithItsBorderAndRadiusWhateverItsSize) {
  // The first frame is 12 high, so a radius limited to half the height would be 6 and fail the
  // check for 10.
  for (const ns::Rect frame : {ns::Rect{0, 0, 80, 12}, ns::Rect{0, 0, 300, 120}, ns::Rect{}}) {
    const auto pill = VXPillView::make(frame);
    const auto& layer = pill->layer();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->cornerRadius(), 10);
    EXPECT_EQ(layer->borderWidth(), 1.5);
    EXPECT_EQ(layer->backgroundColor(), ns::Color::clear());
    EXPECT_EQ(layer->borderColor(), ns::Color::clear());
    // The pill itself reports no background colour while its layer holds clear.
    EXPECT_FALSE(pill->backgroundColor());
  }
  // Made by the runtime, both initialisers set it up.
  const auto byFrame = objc::send<objc::Ref<VXPillView>>(objc::getClass("VXPillView"), "initWithFrame:", ns::Rect{0, 0, 40, 12});
  ASSERT_TRUE(byFrame);
  EXPECT_EQ(byFrame->layer()->borderWidth(), 1.5);
  EXPECT_EQ(byFrame->frame(), (ns::Rect{0, 0, 40, 12}));
  const auto byCoder = objc::send<objc::Ref<VXPillView>>(objc::getClass("VXPillView"), "initWithCoder:", objc::Value());
  ASSERT_TRUE(byCoder);
  EXPECT_EQ(byCoder->layer()->cornerRadius(), 10);
}

TEST(VXPillViewTests, ColoursGoToTheLayerAndNoneMakesItClear) {
  const auto pill = VXPillView::make({0, 0, 60, 12});
  const auto blue = ns::Color::make(0, 0, 1, 1);
  objc::send(pill, "setBackgroundColor:", blue);
  pill->setBorderColor(ns::Color::red());
  EXPECT_EQ(pill->layer()->backgroundColor(), blue);
  EXPECT_EQ(pill->layer()->borderColor(), ns::Color::red());
  EXPECT_EQ(pill->layer()->cornerRadius(), 10) << "a height of 12 keeps the radius";
  // Compares object addresses: the getter hands back the very colour that was set.
  EXPECT_EQ(objc::send(pill, "borderColor").object()->get(), ns::Color::red().get());

  pill->setBorderColor(nullptr);
  objc::send(pill, "setBackgroundColor:", objc::Value());
  EXPECT_EQ(pill->layer()->borderColor(), ns::Color::clear());
  EXPECT_EQ(pill->layer()->backgroundColor(), ns::Color::clear());
  // The pill remembers that no colour was set, although its layer shows clear.
  EXPECT_FALSE(pill->borderColor());

  // A dynamic colour is converted when set, for the appearance then current.
  const auto label = ns::Color::system("labelColor");
  ns::Appearance::darkAqua()->performAsCurrentDrawingAppearance([&] { pill->setBorderColor(label); });
  // The getter keeps the dynamic colour; the converted, component-based one lives in the layer.
  EXPECT_EQ(pill->borderColor(), label);
  EXPECT_NE(pill->layer()->borderColor(), label);
  EXPECT_EQ(pill->layer()->borderColor()->type(), ns::Color::Type::componentBased);
}

}  // namespace
