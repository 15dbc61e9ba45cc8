/*
 * Writes the tile model's properties through runtime messages and reads them back through the C++
 * getters, covering the defaults, nil text, values that are no colour, and equality by identity.
 */
#include "CorvixNativeUI/UI/Specialized/Overview/VXOverviewItem.h"

#include <gtest/gtest.h>

#include "Platform/ObjC/Send.h"

namespace {

using objc::Ref;

TEST(VXOverviewItemTests, ANewItemIsEmptyAndEveryPropertyIsPlainStorage) {
  const auto item = objc::send<Ref<VXOverviewItem>>(objc::Value(objc::getClass("VXOverviewItem")), "init");
  ASSERT_NE(item, nullptr);
  // Wraps the same object as item, so what is sent through i can be read through item.
  const objc::Value i(item);
  EXPECT_EQ(objc::send<std::string>(i, "identifier"), "");
  EXPECT_EQ(objc::send<std::string>(i, "label"), "");
  EXPECT_FALSE(objc::send<bool>(i, "isLoading"));
  for (const char* empty : {"icon", "screenshot", "color"}) EXPECT_TRUE(objc::send<objc::Value>(i, empty).isNil()) << empty;

  const auto icon = ns::Image::make({16, 16}), screenshot = ns::Image::make({320, 200});
  const auto red = ns::Color::make(1, 0, 0, 1);
  objc::send(i, "setIdentifier:", "session-7");
  objc::send(i, "setLabel:", "Web server");
  objc::send(i, "setIsLoading:", true);
  objc::send(i, "setIcon:", icon);
  objc::send(i, "setScreenshot:", screenshot);
  objc::send(i, "setColor:", red);
  EXPECT_EQ(item->identifier(), "session-7");
  EXPECT_EQ(item->label(), "Web server");
  EXPECT_TRUE(item->isLoading());
  EXPECT_EQ(item->icon(), icon);
  EXPECT_EQ(item->screenshot(), screenshot);
  EXPECT_TRUE(item->color()->isEqual(objc::Value(red)));

  // A nil value must overwrite the text stored above with an empty string, not leave it in place.
  objc::send(i, "setLabel:", objc::Value());
  objc::send(i, "setIdentifier:", objc::Value());
  EXPECT_EQ(item->label(), "");
  EXPECT_EQ(item->identifier(), "");
  for (const auto& notAColour : {objc::Value("red"), objc::Value(icon), objc::Value()}) {
    // Red is stored again before each wrong value; otherwise the second and third rounds would
    // pass on the null left by the first.
    item->setColor(objc::Value(red));
    objc::send(i, "setColor:", notAColour);
    EXPECT_EQ(item->color(), nullptr);
  }
  EXPECT_FALSE(item->isEqual(objc::Value(VXOverviewItem::make()))) << "identity only";
}

}  // namespace
