/*
 * Checks the conversion of fractions to bytes, the reading and writing of HTML colour texts, and
 * the same operations sent through the runtime. Results are compared as short texts such as
 * "255,128,0", with "nil" for a refused input, so one table can hold both outcomes.
 */
#include "CorvixNativeUI/Colors/VXRGBColorComponents.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Platform/ObjC/Send.h"

namespace {

// std::to_string prints the bytes as numbers, where a stream would write them as characters.
std::string components(const objc::Ref<VXRGBColorComponents>& c) {
  return c ? std::to_string(c->red()) + "," + std::to_string(c->green()) + "," + std::to_string(c->blue()) : "nil";
}

TEST(VXRGBColorComponentsTests, FractionsAreTimes256MadeToFit) {
  EXPECT_EQ(components(VXRGBColorComponents::withPercentages(1.0, 0.5, 0.0)), "255,128,0");
  // 0.999 * 256 is 255.744 and 0.0039 * 256 is 0.9984; both are cut down to whole numbers, not
  // rounded.
  EXPECT_EQ(components(VXRGBColorComponents::withPercentages(0.999, 0.25, 0.0039)), "255,64,0");
  EXPECT_EQ(components(VXRGBColorComponents::withPercentages(1.5, -0.2, std::nan(""))), "255,0,0");
  EXPECT_EQ(VXRGBColorComponents::withPercentages(1.0, 0.5, 0.0)->htmlColor(), "#FF8000");
  EXPECT_EQ(VXRGBColorComponents::make(10, 11, 12)->htmlColor(), "#0A0B0C");
}

TEST(VXRGBColorComponentsTests, TheHTMLReaderTakesSixDigitsBetweenTrimmedEnds) {
  const struct {
    // Held as std::string so that the case with a null character inside keeps all six bytes. That
    // one passes the length check and fails at the digit check.
    std::string text;
    std::string expected;
  } cases[] = {
      {" #ff8000 \n", "255,128,0"},
      {"##FF8000#", "255,128,0"},
      {"\r\n\t0a0B0c", "10,11,12"},
      {"\uFB008000", "255,128,0"},  // the ligature "ff" upper-cases to two letters
      {"FF 8000", "nil"},
      {"#FFF", "nil"},
      {"#FF80001", "nil"},
      {"#FF800G", "nil"},
      {"#FF80\r\n0", "nil"},
      {"#FF800\u0661", "nil"},  // a digit, but not an ASCII one
      {"", "nil"},
      {"###", "nil"},
      {std::string("FF\0" "800", 6), "nil"},
  };
  // Trimmed characters count only at the ends: a space or a line break between digits makes the
  // text unreadable.
  for (const auto& c : cases) EXPECT_EQ(components(VXRGBColorComponents::withHTMLColor(c.text)), c.expected) << c.text;
}

TEST(VXRGBColorComponentsTests, WrittenTextReadsBackAndTheRuntimeReachesEverything) {
  // Black checks that zeros keep their padding, and 255,1,254 checks that the components are not
  // swapped.
  for (const auto& color : {VXRGBColorComponents::make(0, 0, 0), VXRGBColorComponents::make(255, 1, 254)})
    EXPECT_EQ(components(VXRGBColorComponents::withHTMLColor(color->htmlColor())), components(color));

  const objc::Value cls(&objc::requireClass("VXRGBColorComponents"));
  const objc::Value made = objc::send(objc::send(cls, "alloc"), "initWithRedPercentage:greenPercentage:bluePercentage:",
                                      1.0, 0.5, 0.0);
  EXPECT_EQ(*objc::send(made, "htmlColor").string(), "#FF8000");
  const objc::Value read = objc::send(cls, "componentsWithHTMLColor:", "#0a0b0c");
  EXPECT_EQ(objc::send(read, "green").int64Value(), 11);
  EXPECT_TRUE(objc::send(cls, "componentsWithHTMLColor:", "nope").isNil());
  EXPECT_TRUE(objc::send(cls, "componentsWithHTMLColor:", objc::Value()).isNil());
  // A number is not a text, so it gives nil just as a nil argument does, without raising.
  EXPECT_TRUE(objc::send(cls, "componentsWithHTMLColor:", 7).isNil());
  EXPECT_DEATH(objc::send(cls, "init"), "VXRGBColorComponents: init\\(\\) has not been implemented");
}

}  // namespace
