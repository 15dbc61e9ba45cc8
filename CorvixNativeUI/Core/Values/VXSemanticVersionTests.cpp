/*
 * Checks how versions are parsed, printed, ordered and made through the runtime. Tables of texts
 * cover what the parser takes and refuses, up to the limits of the unsigned major and of the
 * signed parts after it. Other tests build versions from numbers, which can leave an inner part
 * absent as no text can.
 */
#include "CorvixNativeUI/Core/Values/VXSemanticVersion.h"

#include <gtest/gtest.h>

#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"

namespace {

TEST(VXSemanticVersionTests, ParsesVersionsOfOneToFourParts) {
  struct Case {
    const char* text;
    const char* all;
    const char* shortForm;
  };
  // Each text is paired with its four stored values and its short form. Leading zeros and a plus
  // sign vanish, "-0" counts as 0, and the last two texts hold the largest major and the largest
  // minor that fit.
  for (const auto& [text, all, shortForm] : {
           Case{"5", "5.-1.-1.-1", "5"},
           Case{"1.2", "1.2.-1.-1", "1.2"},
           Case{"1.2.3.4", "1.2.3.4", "1.2.3.4"},
           Case{"01.002.0003", "1.2.3.-1", "1.2.3"},
           Case{"+1.2", "1.2.-1.-1", "1.2"},
           Case{"1.-0", "1.0.-1.-1", "1.0"},
           Case{"-0", "0.-1.-1.-1", "0"},
           Case{"18446744073709551615", "18446744073709551615.-1.-1.-1", "18446744073709551615"},
           Case{"1.9223372036854775807", "1.9223372036854775807.-1.-1", "1.9223372036854775807"},
       }) {
    const auto version = VXSemanticVersion::make(std::string_view(text));
    ASSERT_NE(version, nullptr) << text;
    EXPECT_EQ(version->stringIncludingAllComponents(), all) << text;
    EXPECT_EQ(version->string(), shortForm) << text;
  }
}

TEST(VXSemanticVersionTests, RejectsTextsThatAreNotVersions) {
  // Covers empty pieces, stray spaces, doubled or lone signs, negative values, a fifth part, and
  // numbers one above the largest major and the largest minor. The Arabic-Indic digit fails
  // because the parser compares single bytes with '0' to '9'.
  for (const char* text : {"", ".", "1.", ".1", "1..2", "1.2.3.4.5", "1.2-beta", " 1.2", "1.2 ", "1. 2", "1.-1", "-1",
                           "a", "1.x", "++1", "+", "1.+", "18446744073709551616", "1.9223372036854775808",
                           "\u0661.2" /* Arabic-Indic digit one */}) {
    EXPECT_EQ(VXSemanticVersion::make(std::string_view(text)), nullptr) << text;
  }
}

TEST(VXSemanticVersionTests, TheShortFormWritesAbsentInnerPartsAsZero) {
  const auto gap = VXSemanticVersion::make(7, -1, 3);
  EXPECT_FALSE(gap->hasMinor());
  EXPECT_TRUE(gap->hasBuild());
  EXPECT_FALSE(gap->hasRevision());
  EXPECT_EQ(gap->string(), "7.0.3");
  EXPECT_EQ(VXSemanticVersion::make(1, -1, -1, 5)->string(), "1.0.0.5");
  // Any negative number means absent, not just -1, so the build of -7 is written as 0.
  EXPECT_EQ(VXSemanticVersion::make(1, 2, -7, 5)->string(), "1.2.0.5");
  EXPECT_EQ(VXSemanticVersion::make(2, 1)->stringIncludingAllComponents(), "2.1.-1.-1");
  EXPECT_EQ(VXSemanticVersion::make(2, 1)->description(), "2.1");
}

TEST(VXSemanticVersionTests, OrdersPartByPartWithAbsentPartsFirst) {
  // The results are dereferenced at once, so this helper may be given only texts that the parser
  // accepts.
  const auto v = [](const char* text) { return VXSemanticVersion::make(std::string_view(text)); };
  EXPECT_LT(*v("1.2"), *v("1.2.0"));
  EXPECT_LT(*v("1.2.0"), *v("1.2.0.0"));
  // Shows that parts compare as numbers: as text, "1.10" would come before "1.9".
  EXPECT_GT(*v("1.10"), *v("1.9"));
  EXPECT_GT(*v("2"), *v("1.9.9.9"));
  EXPECT_LT(*v("1.9.9.9"), *v("18446744073709551615"));
  EXPECT_GE(*v("1.2.3.5"), *v("1.2.3.4"));

  // Two objects with the same parts: neither is less, so <= and >= hold both ways, yet isEqual
  // tells them apart because it goes by identity.
  const auto a = v("3.1.4"), b = v("3.1.4");
  EXPECT_FALSE(*a < *b);
  EXPECT_FALSE(*a > *b);
  EXPECT_TRUE(*a <= *b && *b <= *a && *a >= *b);
  EXPECT_FALSE(a->isEqual(objc::Value(b)));
  EXPECT_TRUE(a->isEqual(objc::Value(a)));
}

TEST(VXSemanticVersionTests, TheRuntimeMakesAndReadsVersions) {
  const objc::Value cls(&objc::requireClass("VXSemanticVersion"));
  const auto full = objc::send(cls, "initWithMajor:minor:build:revision:", std::uint64_t{6}, 1, 2, 1000);
  EXPECT_EQ(objc::send<std::string>(full, "string"), "6.1.2.1000");
  EXPECT_EQ(objc::description(full), "6.1.2.1000");
  EXPECT_EQ(objc::send<std::string>(objc::send(cls, "initWithMajor:minor:build:", std::uint64_t{6}, 1, 2),
                                    "stringIncludingAllComponents"),
            "6.1.2.-1");
  EXPECT_EQ(objc::send<std::int64_t>(objc::send(cls, "initWithMajor:minor:", std::uint64_t{6}, 1), "build"), -1);
  // The largest major has all 64 bits set, so it would read as -1 if it were treated as signed on
  // its way through the runtime.
  const auto major = objc::send(cls, "initWithMajor:", std::uint64_t{18446744073709551615u});
  EXPECT_EQ(objc::send<std::uint64_t>(major, "major"), 18446744073709551615u);
  EXPECT_FALSE(objc::send<bool>(major, "hasMinor"));
  EXPECT_EQ(objc::send<std::int64_t>(objc::send(cls, "initWithString:", "4.5"), "minor"), 5);
  // The nullptr that make returns for a refused text reaches the caller as nil.
  EXPECT_TRUE(objc::send(cls, "initWithString:", "4.x").isNil());
}

TEST(VXSemanticVersionTests, AVersionOthersHoldCannotBeInitialisedAgain) {
  const auto held = VXSemanticVersion::make(2, 1);
  try {
    objc::send(objc::Value(held), "initWithMajor:minor:build:revision:", 9, 9, 9, 9);
    // Reached only when the send returns without throwing.
    ADD_FAILURE() << "a second init was accepted";
  } catch (const ns::Exception& e) {
    EXPECT_EQ(e.name(), "NSInternalInconsistencyException");
  }
  // The refused call must also have left the old parts untouched.
  EXPECT_EQ(held->string(), "2.1");
}

TEST(VXSemanticVersionDeathTests, ThePlainInitializerIsNotAvailable) {
  // The expected message is a regular expression, hence the escaped parentheses.
  EXPECT_DEATH(objc::send(objc::Value(&objc::requireClass("VXSemanticVersion")), "init"),
               "VXSemanticVersion: init\\(\\) has not been implemented");
}

}  // namespace
