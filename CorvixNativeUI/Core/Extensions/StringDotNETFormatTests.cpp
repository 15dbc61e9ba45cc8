/*
 * Checks the composite format function with one table of formats that succeed and one of formats
 * that fail. Each row carries its own arguments, and failures are compared by their description,
 * domain and code.
 */
#include <gtest/gtest.h>

#include "CorvixNativeUI/Core/Extensions/StringAdditions.h"

namespace {

using Args = std::vector<objc::Value>;

TEST(StringDotNETFormatTests, FillsPlaceholdersAndBraceEscapes) {
  // "{007}" means index 7 and so needs eight arguments. In "{{0}}" both brace pairs are escapes,
  // which leaves the argument unused. The "{0}" passed as an argument must come out as it is, not
  // be filled in again.
  const struct {
    const char* format;
    Args args;
    const char* expected;
  } cases[] = {
      {"Downloading {0}/{1} Plugin(s) ...", {2, 5}, "Downloading 2/5 Plugin(s) ..."},
      {"{1}{0}{1}", {"x", "y"}, "yxy"},
      {"", {}, ""},
      {"", {"unused"}, ""},
      {"{007}", {0, 1, 2, 3, 4, 5, 6, "seven"}, "seven"},
      {"{{0}}", {"never"}, "{0}"},
      {"a}}b{{c", {}, "a}b{c"},
      {"Version {0}", {"{0}"}, "Version {0}"},
      {"{\u0301}\u0301", {}, "{\u0301}\u0301"},  // a brace with a combining mark is not a brace
      {"caf\u00e9 {0}", {"ok"}, "caf\u00e9 ok"},
  };
  for (const auto& c : cases) {
    const auto result = vx_dotNETFormat(c.format, c.args);
    // Stops the test before the result is read, since a failed one has no text.
    ASSERT_TRUE(result) << c.format << ": " << result.error()->localizedDescription();
    EXPECT_EQ(*result, c.expected) << c.format;
  }
}

TEST(StringDotNETFormatTests, MalformedFormatsFailWithTheirError) {
  // These texts repeat the implementation's constants, which are local to its own source, so a
  // change of wording has to be made in both places.
  const char* outOfBounds = "Format specifier is out of bounds of provided arguments";
  const char* notANumber = "Format specifier couldn't be converted to number";
  const char* invalid = "Invalid contents in format specifier";
  const char* endWithoutStart = "End format without start format";
  // An empty or overflowing number is a conversion error, while "{-1}" fails earlier, at the minus
  // sign. The last two rows end inside a placeholder, which is reported only after the whole
  // format has been read.
  const struct {
    const char* format;
    Args args;
    const char* description;
  } cases[] = {
      {"{0}", {}, outOfBounds},
      {"{2}", {"a", "b"}, outOfBounds},
      {"{}", {"a"}, notANumber},
      {"{999999999999999999999}", {"a"}, notANumber},
      {"{0,5}", {"a"}, invalid},
      {"{0:x}", {"a"}, invalid},
      {"{ 0}", {"a"}, invalid},
      {"{-1}", {"a"}, invalid},
      {"{0{", {"a"}, invalid},
      {"{\u0661}", {"a"}, invalid},  // an Arabic-Indic digit is not a decimal digit here
      {"a}b", {}, endWithoutStart},
      {"trailing }", {}, endWithoutStart},
      {"open {0", {"a"}, invalid},
      {"open {", {}, invalid},
  };
  for (const auto& c : cases) {
    const auto result = vx_dotNETFormat(c.format, c.args);
    ASSERT_FALSE(result) << c.format;
    EXPECT_EQ(result.error()->localizedDescription(), c.description) << c.format;
    EXPECT_EQ(result.error()->domain(), "com.hollowvine.CorvixNativeUI");
    EXPECT_EQ(result.error()->code(), 0);
  }
}

}  // namespace
