/*
 * Runs a table of stat lines through the parser and compares parent and group, or their absence.
 * The accepted lines stress the command name and a line that ends right after the group; the
 * refused ones each break a different part of the form.
 */
#include "CorvixNativeUI/Files/Process/RunningApplication/ProcessStat.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ProcessStatTests, TheFieldsAfterTheLastParenthesisAreRead) {
  // The lines are std::string so that the last one can hold a NUL inside the name; its length of
  // 17 is passed explicitly, since a plain literal would end at that NUL.
  const struct {
    std::string line;
    std::optional<std::pair<pid_t, pid_t>> expected;
  } cases[] = {
      {"42 (sleep) S 7 42 42 0 -1 4194560 101 0 0 0\n", std::pair{7, 42}},
      {"42 (a) (b) S 1 2 3", std::pair{1, 2}},
      {"42 (x) S 9 ) S 5 6 7", std::pair{5, 6}},  // a name holding ") S 9 "
      {"42 (my prog (2)) R 0 0 0", std::pair{0, 0}},
      {"42 (sleep) S 7 42", std::pair{7, 42}},
      {"", std::nullopt},
      {"42 sleep S 7 42", std::nullopt},
      {"42 )sleep( S 7 42", std::nullopt},
      {"42 (sleep) S 7", std::nullopt},
      {"42 (sleep) S -7 42", std::nullopt},
      {"42 (sleep) S 7x 42", std::nullopt},
      {"42 (sleep) S 99999999999999999999 42", std::nullopt},
      {"42 (sleep)  S 7 42", std::nullopt},
      {"42 (sleep)", std::nullopt},
      {std::string("42 (sl\0ep) S 7 42", 17), std::pair{7, 42}},
  };
  for (const auto& [line, expected] : cases) {
    const auto parsed = parseProcessStat(line);
    // Both sides must agree on having a value before either is dereferenced below.
    ASSERT_EQ(parsed.has_value(), expected.has_value()) << line;
    if (parsed) {
      EXPECT_EQ(parsed->parent, expected->first) << line;
      EXPECT_EQ(parsed->group, expected->second) << line;
    }
  }
}

}  // namespace
