/*
 * Checks the password generator settings through the runtime: the shared defaults, the full
 * initializer and the refused plain init. fieldsOf() reads an object's properties by selector into
 * a plain struct, so a single comparison covers the whole object.
 */
#include "CorvixNativeUI/Files/Passwords/VXPasswordGeneratorSettings.h"

#include <gtest/gtest.h>

#include "Platform/ObjC/Send.h"

namespace {

struct Fields {
  std::int64_t length;
  bool upper, digits, symbols, avoidAmbiguous;
  friend bool operator==(const Fields&, const Fields&) = default;
};

Fields fieldsOf(const objc::Value& settings) {
  return {objc::send<std::int64_t>(settings, "length"), objc::send<bool>(settings, "includeUpperCaseLetters"),
          objc::send<bool>(settings, "includeDigits"), objc::send<bool>(settings, "includeSymbols"),
          objc::send<bool>(settings, "avoidAmbiguousCharacters")};
}

TEST(VXPasswordGeneratorSettingsTests, DefaultSettingsAreOneSharedObject) {
  const auto* cls = objc::getClass("VXPasswordGeneratorSettings");
  const objc::Value first = objc::send(cls, "defaultSettings");
  EXPECT_TRUE(objc::identical(first, objc::send(cls, "defaultSettings")));
  // The runtime and the C++ accessor must hand out the very same object; equal values would not be
  // enough.
  EXPECT_TRUE(objc::identical(first, objc::Value(VXPasswordGeneratorSettings::defaultSettings())));
  EXPECT_EQ(fieldsOf(first), (Fields{12, true, true, false, true}));
}

// The values 30, false, true, true, false differ from the defaults everywhere but in digits, so an
// initializer that kept the defaults would fail.
TEST(VXPasswordGeneratorSettingsTests, TheInitializerStoresEachValueInItsField) {
  const objc::Value settings =
      objc::send(objc::getClass("VXPasswordGeneratorSettings"),
                 "initWithLength:includeUpperCaseLetters:includeDigits:includeSymbols:avoidAmbiguousCharacters:", 30,
                 false, true, true, false);
  EXPECT_EQ(fieldsOf(settings), (Fields{30, false, true, true, false}));
}

TEST(VXPasswordGeneratorSettingsDeathTests, ThePlainInitializerIsNotAvailable) {
  // The message is matched as a regular expression, hence the escaped parentheses.
  EXPECT_DEATH(objc::send(objc::getClass("VXPasswordGeneratorSettings"), "init"),
               "VXPasswordGeneratorSettings: init\\(\\) has not been implemented");
}

}  // namespace
