/*
 * Checks the colour picker's selection objects from two sides, through the C++ factories and by
 * sending Objective-C selectors. Together the tests fix which selections are shared and which are
 * made anew, which fields each kind fills, and how missing or wrongly typed arguments and a plain
 * init are turned down.
 */
#include "CorvixNativeUI/UI/Specialized/ColorPicker/VXColorPickerSelection.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>

#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"

namespace {

TEST(VXColorPickerSelectionTests, TheSharedSelectionsAreMadeOnceUnderConcurrentFirstReads) {
  constexpr int readers = 8;
  // The count equals the number of threads, so none goes on until all eight have arrived and their
  // first reads fall close together.
  std::latch start(readers);
  // Sized before the threads start, so each thread writes its own element and the vector never
  // reallocates under them.
  std::vector<std::pair<const VXColorPickerSelection*, const VXColorPickerSelection*>> seen(readers);
  std::vector<std::thread> threads;
  for (int i = 0; i < readers; ++i)
    threads.emplace_back([&, i] {
      start.arrive_and_wait();
      seen[static_cast<std::size_t>(i)] = {VXColorPickerSelection::automaticColorSelection().get(),
                                           VXColorPickerSelection::inheritColorSelection().get()};
    });
  // Joining comes before the comparison because it makes the threads' writes visible here.
  for (auto& t : threads) t.join();
  for (const auto& pair : seen) EXPECT_EQ(pair, seen.front());
  EXPECT_NE(seen.front().first, seen.front().second);
  EXPECT_EQ(VXColorPickerSelection::automaticColorSelection()->selectionType(), VXColorPickerSelectionType::automatic);
  EXPECT_EQ(VXColorPickerSelection::inheritColorSelection()->selectionType(), VXColorPickerSelectionType::inherit);
}

TEST(VXColorPickerSelectionTests, ColourSelectionsHoldOnlyTheirOwnFields) {
  const auto palette = VXColorPalette::make("Basic");
  const auto red = VXColor::make("Red", ns::Color::red());
  palette->addColor(red);
  const auto named = VXColorPickerSelection::selectionWithColor(red, palette);
  EXPECT_EQ(named->selectionType(), VXColorPickerSelectionType::colorPaletteColor);
  EXPECT_EQ(named->colorPaletteColor(), red);
  EXPECT_EQ(named->colorPalette(), palette);
  EXPECT_EQ(named->customColor(), nullptr);
  const auto custom = VXColorPickerSelection::selectionWithCustomColor(ns::Color::red());
  const auto again = VXColorPickerSelection::selectionWithCustomColor(ns::Color::red());
  // Equal colours still give two separate objects, unlike the shared automatic and inherit
  // selections.
  EXPECT_NE(custom, again);
  EXPECT_EQ(custom->selectionType(), VXColorPickerSelectionType::custom);
  EXPECT_EQ(custom->customColor(), again->customColor());
  EXPECT_EQ(custom->colorPaletteColor(), nullptr);
  EXPECT_EQ(custom->colorPalette(), nullptr);
  // Holding the same colour does not make two custom selections equal.
  EXPECT_FALSE(custom->isEqual(objc::Value(again)));
  // The values just outside the valid range.
  for (const std::int64_t raw : {4, -1}) EXPECT_EQ(VXColorPickerSelectionTypeFromRawValue(raw), std::nullopt);
  EXPECT_EQ(VXColorPickerSelectionTypeFromRawValue(2), VXColorPickerSelectionType::colorPaletteColor);
}

TEST(VXColorPickerSelectionTests, SelectorFormsRefuseMissingObjectsAndPlainInit) {
  const objc::Value cls(&objc::requireClass("VXColorPickerSelection"));
  const objc::Value palette(VXColorPalette::make("Basic"));
  const objc::Value red(VXColor::make("Red", ns::Color::red()));
  // The colour was never added to this palette, and the selection is made all the same.
  const objc::Value named = objc::send(cls, "selectionWithColor:ofPalette:", red, palette);
  EXPECT_EQ(objc::send<std::int64_t>(named, "selectionType"), 2);
  const objc::Value custom = objc::send(objc::send(cls, "alloc"), "initWithCustomColor:", objc::Value(ns::Color::red()));
  EXPECT_EQ(objc::send<std::int64_t>(custom, "selectionType"), 3);
  EXPECT_TRUE(objc::identical(objc::send(cls, "automaticColorSelection"), objc::send(cls, "automaticColorSelection")));
  EXPECT_THROW(objc::send(cls, "selectionWithColor:ofPalette:", red, objc::Value()), ns::Exception);
  // A palette in the colour's place is refused just as a missing object is.
  EXPECT_THROW(objc::send(cls, "selectionWithColor:ofPalette:", palette, palette), ns::Exception);
  EXPECT_THROW(objc::send(objc::send(cls, "alloc"), "initWithColor:ofPalette:", objc::Value(), palette), ns::Exception);
  EXPECT_THROW(objc::send(cls, "selectionWithCustomColor:", objc::Value()), ns::Exception);
  // Plain init ends the process instead of throwing, so it needs a death test. The brackets are
  // escaped because the text is a regular expression.
  EXPECT_DEATH(objc::send(cls, "new"), "VXColorPickerSelection: init\\(\\) has not been implemented");
}

}  // namespace
