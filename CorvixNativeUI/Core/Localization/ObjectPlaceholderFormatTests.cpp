/*
 * Runs a table of formats through the placeholder filler and compares the whole result, including
 * missing and spare arguments and directives that must come out as written.
 */
#include "CorvixNativeUI/Core/Localization/ObjectPlaceholderFormat.h"

#include <gtest/gtest.h>

namespace {

TEST(ObjectPlaceholderFormatTests, FillsObjectPlaceholdersOnly) {
  struct Case {
    const char* format;
    std::vector<std::string> arguments;
    const char* expected;
  };
  // In "%1$@ and %@ then %@" the numbered placeholder does not use up an argument, so the first
  // "%@" still takes "a". The row with the very long number has more than nine digits and is
  // copied.
  for (const auto& [format, arguments, expected] : {
           Case{"\"%@\" must not be empty.", {"Name"}, "\"Name\" must not be empty."},
           Case{"%@ of %@", {"1", "2"}, "1 of 2"},
           Case{"%2$@ before %1$@", {"a", "b"}, "b before a"},
           Case{"%1$@ and %@ then %@", {"a", "b"}, "a and a then b"},
           Case{"missing: [%@] [%3$@]", {}, "missing: [] []"},
           Case{"100%% sure", {}, "100% sure"},
           Case{"%d %s %x %n %p %5@ %0$@ %$@ %1$d", {"a"}, "%d %s %x %n %p %5@ %0$@ %$@ %1$d"},
           Case{"ends with %", {}, "ends with %"},
           Case{"%99999999999$@|%@", {"a"}, "%99999999999$@|a"},
           Case{"no placeholders", {"unused"}, "no placeholders"},
           Case{"%@", {"%@ %1$@ %%"}, "%@ %1$@ %%"},
       }) {
    EXPECT_EQ(fillObjectPlaceholders(format, arguments), expected) << format;
  }
}

}  // namespace
