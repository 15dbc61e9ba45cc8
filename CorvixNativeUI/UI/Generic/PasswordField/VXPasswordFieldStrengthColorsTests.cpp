/*
 * Checks the palette through selectors sent to the registered class and, in one place, through the
 * C++ method itself. Covered are the default colours, the lookup by level with valid and broken
 * values, the refusal of a missing colour, and the fatal plain init.
 */
#include "CorvixNativeUI/UI/Generic/PasswordField/VXPasswordFieldStrengthColors.h"

#include <gtest/gtest.h>

#include "Platform/ObjC/Exception.h"
#include "CorvixNativeUI/UI/Generic/PasswordField/testdata/StrengthCases.h"
#include "Platform/ObjC/Send.h"

namespace {

using objc::Ref;
using objc::Value;

TEST(VXPasswordFieldStrengthColorsTests, TheDefaultsAreTheTableOverTwoHundredFiftyFiveInOneSharedInstance) {
  const Value cls(objc::getClass("VXPasswordFieldStrengthColors"));
  const auto shared = objc::send<Ref<VXPasswordFieldStrengthColors>>(cls, "default");
  // Compares references, not colours: both sends must answer the same object.
  EXPECT_EQ(objc::send<Ref<VXPasswordFieldStrengthColors>>(cls, "default"), shared);
  const struct {
    const char* selector;
    double red, green, blue;
  } table[] = {
      {"veryWeakColor", 197, 0, 0}, {"weakColor", 216, 54, 22},   {"soSoColor", 245, 118, 24},
      {"fairColor", 214, 196, 0},   {"greatColor", 122, 209, 81},
  };
  for (const auto& row : table) {
    const auto color = objc::send<Ref<ns::Color>>(Value(shared), row.selector);
    EXPECT_EQ(color->colorSpace(), ns::ColorSpace::genericRGB()) << row.selector;
    // The table holds channels on the 0–255 scale, so each is divided here: 118 is expected as 118
    // / 255, about 0.463.
    EXPECT_DOUBLE_EQ(color->redComponent(), row.red / 255) << row.selector;
    EXPECT_DOUBLE_EQ(color->greenComponent(), row.green / 255) << row.selector;
    EXPECT_DOUBLE_EQ(color->blueComponent(), row.blue / 255) << row.selector;
    EXPECT_EQ(color->alphaComponent(), 1.0) << row.selector;
  }
  // Compares by value with a separately created colour, which shows that the default equals what
  // NSColor itself makes from the same components.
  EXPECT_TRUE(objc::send<Ref<ns::Color>>(Value(objc::getClass("NSColor")), "colorWithCalibratedRed:green:blue:alpha:",
                                         197 / 255.0, 0.0, 0.0, 1.0)
                  ->isEqual(Value(shared->veryWeakColor())));
}

TEST(VXPasswordFieldStrengthColorsTests, EachStrengthHasItsColourAndABrokenOneTheWeakest) {
  std::vector<Ref<ns::Color>> five;
  // The red components run 0, 0.25, 0.5, 0.75, 1, so no two levels share a colour and a mixed-up
  // argument order would show.
  for (int i = 0; i < 5; ++i) five.push_back(ns::Color::makeSRGB(i / 4.0, 0, 0, 1));
  const auto colors = objc::send(Value(objc::getClass("VXPasswordFieldStrengthColors")),
                                 "initWithVeryWeakColor:weakColor:soSoColor:fairColor:greatColor:", five[0], five[1],
                                 five[2], five[3], five[4]);
  for (const auto& c : strengthCases)
    EXPECT_EQ(objc::send<Ref<ns::Color>>(colors, "colorForStrength:", c.strength), five[c.level])
        << objc::kindName(c.strength.kind());
  const auto native = objc::from<Ref<VXPasswordFieldStrengthColors>>(colors);
  // Calls the C++ method directly, past the conversion in the registered selector, so the lookup
  // has to handle 7 itself.
  EXPECT_EQ(native->colorForStrength(static_cast<VXPasswordStrength>(7)), five[0]);
}

TEST(VXPasswordFieldStrengthColorsTests, AMissingColourIsRefused) {
  const auto red = ns::Color::red();
  // Leaves out one colour per pass; with missing at 2 the arguments are red, red, nil, red, red.
  for (std::size_t missing = 0; missing < 5; ++missing) {
    std::vector<Value> args(5, Value(red));
    args[missing] = Value();
    try {
      objc::send(Value(objc::getClass("VXPasswordFieldStrengthColors")),
                 "initWithVeryWeakColor:weakColor:soSoColor:fairColor:greatColor:", args[0], args[1], args[2],
                 args[3], args[4]);
      // Reached only when the send returns without throwing.
      ADD_FAILURE() << "colour " << missing << " was not needed";
    } catch (const ns::Exception& e) {
      EXPECT_EQ(e.name(), "NSInvalidArgumentException");
    }
  }
}

TEST(VXPasswordFieldStrengthColorsDeathTests, PlainInitStopsTheProgram) {
  // This style runs the test binary anew for the dying child instead of only forking, which
  // matters once threads exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(objc::send(Value(objc::getClass("VXPasswordFieldStrengthColors")), "init"),
               "VXPasswordFieldStrengthColors: init\\(\\) has not been implemented");
}

}  // namespace
