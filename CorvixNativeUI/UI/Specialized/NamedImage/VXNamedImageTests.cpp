/*
 * Checks through runtime messages that a named image returns what it was made with, starts
 * unselected and refuses the plain init.
 */
#include "CorvixNativeUI/UI/Specialized/NamedImage/VXNamedImage.h"

#include <gtest/gtest.h>

#include "Platform/ObjC/Send.h"

namespace {

TEST(VXNamedImageTests, KeepsWhatItWasGivenAndStartsUnselected) {
  const auto image = ns::Image::make({16, 16});
  const auto named = objc::send<objc::Ref<VXNamedImage>>(objc::getClass("VXNamedImage"), "initWithName:title:styleName:image:",
                                                          "server", "Server", "Flat", image);
  ASSERT_TRUE(named);
  EXPECT_EQ(objc::send<std::string>(named, "name"), "server");
  EXPECT_EQ(objc::send<std::string>(named, "title"), "Server");
  EXPECT_EQ(objc::send<std::string>(named, "styleName"), "Flat");
  // Compares references, so the same picture object has to come back.
  EXPECT_EQ(objc::send<objc::Ref<ns::Image>>(named, "image"), image);
  EXPECT_FALSE(objc::send<bool>(named, "isSelected"));
  // Set by message and read in C++, which shows that both ways reach one flag.
  objc::send(named, "setIsSelected:", true);
  EXPECT_TRUE(named->isSelected());
}

TEST(VXNamedImageDeathTest, PlainInitStopsTheProgram) {
  EXPECT_DEATH(objc::send(objc::getClass("VXNamedImage"), "init"), "init\\(\\)");
}

}  // namespace
