#include "CorvixNativeUI/UI/Generic/PasswordField/VXPasswordFieldStrengthLabels.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/UI/Generic/PasswordField/testdata/StrengthCases.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"

namespace {

using objc::Ref;
using objc::Value;

TEST(VXPasswordFieldStrengthLabelsTests, TheEnglishDefaultsAreSharedAndEveryLevelHasItsText) {
  const Value cls(objc::getClass("VXPasswordFieldStrengthLabels"));
  const auto shared = objc::send<Ref<VXPasswordFieldStrengthLabels>>(cls, "default");
  // The same object is expected again, not merely equal texts.
  EXPECT_EQ(objc::send<Ref<VXPasswordFieldStrengthLabels>>(cls, "default"), shared);
  const std::vector<std::string> english{"Very Weak", "Weak", "So-so", "Fair", "Great"};
  EXPECT_EQ(objc::send<std::vector<std::string>>(Value(shared), "allLabels"), english);
  const char* getters[] = {"veryWeakLabel", "weakLabel", "soSoLabel", "fairLabel", "greatLabel"};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(objc::send<std::string>(Value(shared), getters[i]), english[i]);
  // The shared cases pair an untyped strength value with the index of the level it must read as,
  // so broken values are checked along with valid ones.
  for (const auto& c : strengthCases)
    EXPECT_EQ(objc::send<std::string>(Value(shared), "labelForStrength:", c.strength), english[c.level])
        << objc::kindName(c.strength.kind());
}

TEST(VXPasswordFieldStrengthLabelsTests, MissingTextsReadEmptyAndStillMakeFiveLabels) {
  // Mixes nil with an explicit empty string; both must read as empty, and "Ok" and "Top" must stay
  // in the third and fifth place.
  const auto labels = objc::send(Value(objc::getClass("VXPasswordFieldStrengthLabels")),
                                 "initWithVeryWeakLabel:weakLabel:soSoLabel:fairLabel:greatLabel:", Value(), "",
                                 "Ok", Value(), "Top");
  EXPECT_EQ(objc::send<std::vector<std::string>>(labels, "allLabels"),
            (std::vector<std::string>{"", "", "Ok", "", "Top"}));
}

TEST(VXPasswordFieldStrengthLabelsTests, ALocalizerIsAskedTheFiveKeysInOrderForEachNewInstance) {
  std::vector<std::string> asked;
  // Answers each message with its first argument behind a "[de] " prefix, so a localized text can
  // be told from its key, and notes the keys in the order they arrive.
  const auto localizer = objc::ForeignObject::make({"VXLocalizer"}, [&](objc::Selector, std::span<const Value> args) {
    asked.push_back(*args[0].string());
    return Value("[de] " + *args[0].string());
  });
  const Value cls(objc::getClass("VXPasswordFieldStrengthLabels"));
  const auto first = objc::send<Ref<VXPasswordFieldStrengthLabels>>(cls, "defaultWithLocalizer:", Value(localizer));
  const auto second = objc::send<Ref<VXPasswordFieldStrengthLabels>>(cls, "defaultWithLocalizer:", Value(localizer));
  EXPECT_NE(first, second);
  const std::vector<std::string> keys{"Very Weak", "Weak", "So-so", "Fair", "Great"};
  // Two instances are made, so the five keys are expected twice in full; a cached first set would
  // leave only five entries.
  std::vector<std::string> twice = keys;
  twice.insert(twice.end(), keys.begin(), keys.end());
  EXPECT_EQ(asked, twice);
  EXPECT_EQ(first->labelForStrength(VXPasswordStrength::soSo), "[de] So-so");
  // A nil localizer must raise rather than fall back to the English texts.
  EXPECT_THROW(objc::send(cls, "defaultWithLocalizer:", Value()), ns::Exception);
}

TEST(VXPasswordFieldStrengthLabelsDeathTests, PlainInitStopsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The parentheses are escaped because the expected message is a regular expression matched
  // against the child's error output.
  EXPECT_DEATH(objc::send(Value(objc::getClass("VXPasswordFieldStrengthLabels")), "init"),
               "VXPasswordFieldStrengthLabels: init\\(\\) has not been implemented");
}

}  // namespace
