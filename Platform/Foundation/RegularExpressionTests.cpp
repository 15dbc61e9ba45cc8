/*
 * Checks match counting, compile errors and access through selectors. The texts mix combining
 * marks and characters of two UTF-16 units, so a count or range taken in bytes or whole characters
 * would give different numbers.
 */
#include "Platform/Foundation/RegularExpression.h"

#include <gtest/gtest.h>

#include "Platform/Foundation/FileReading.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

TEST(RegularExpressionTests, CountsMatchesOverUTF16Ranges) {
  const auto expression = RegularExpression::make("log$");
  ASSERT_TRUE(expression);
  EXPECT_EQ((*expression)->numberOfMatches("a/b.log"), 1u);
  EXPECT_EQ((*expression)->numberOfMatches("a/b.log.txt"), 0u);
  const auto any = RegularExpression::make(".");
  // "e" and a combining accent, then one character outside the basic plane (two UTF-16 units).
  const std::string text = "e\u0301\U0001F600";
  // The dot consumes whole code points, so four units give three matches.
  EXPECT_EQ((*any)->numberOfMatches(text), 3u);
  // Units 2 and 3 are the two halves of the last character, which must count as one match.
  EXPECT_EQ((*any)->numberOfMatches(text, 0, Range{2, 2}), 1u);
  EXPECT_EQ((*RegularExpression::make("\U0001F600$"))->numberOfMatches(text), 1u);
  // The range would end at 5, one past the four units of the text.
  EXPECT_THROW((*any)->numberOfMatches(text, 0, Range{3, 2}), Exception);
  EXPECT_EQ((*RegularExpression::make("A", RegularExpressionCaseInsensitive))->numberOfMatches("aAa"), 3u);
  // The two adjacent letters at 0 and 1 satisfy the anchored rule; nothing matches at 2.
  EXPECT_EQ((*RegularExpression::make("a", 0))->numberOfMatches("aab", MatchingAnchored, Range{0, 3}), 2u);
  // Bytes that are not UTF-8 are still searched.
  EXPECT_EQ((*RegularExpression::make("x$"))->numberOfMatches("\xff\xfex"), 1u);
}

TEST(RegularExpressionTests, ABadPatternIsThePlatformsError) {
  // An unclosed group cannot be compiled.
  const auto bad = RegularExpression::make("(");
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error()->domain(), CocoaErrorDomain);
  EXPECT_EQ(bad.error()->code(), 2048);
}

TEST(RegularExpressionTests, ReachableBySelector) {
  const objc::Value cls(&objc::requireClass("NSRegularExpression"));
  ns::ErrorRef error;
  const auto expression = objc::sendWithError(cls, "regularExpressionWithPattern:options:error:", error, "b+", 0);
  ASSERT_FALSE(expression.isNil());
  EXPECT_EQ(objc::send<std::string>(expression, "pattern"), "b+");
  const auto range = std::make_shared<RangeValue>(Range{0, 4});
  // b+ is greedy, so both letters b form a single match.
  EXPECT_EQ(objc::send<std::uint64_t>(expression, "numberOfMatchesInString:options:range:", "abba", 0, range), 1u);
  // Through the runtime a failed compilation appears as nil, with the details placed in the error
  // variable.
  EXPECT_TRUE(objc::sendWithError(cls, "regularExpressionWithPattern:options:error:", error, "[", 0).isNil());
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->code(), 2048);
}

}  // namespace
}  // namespace ns
