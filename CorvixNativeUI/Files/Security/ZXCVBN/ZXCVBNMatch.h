#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// One pattern the estimator found in a password: where it stands (i to j, inclusive, in code
// points) and what its guess estimate needs. The estimate is kept once computed.
struct ZXCVBNMatch {
  enum class Pattern { dictionary, spatial, repeat, sequence, regex, date, bruteforce };

  Pattern pattern = Pattern::bruteforce;
  std::size_t i = 0;
  std::size_t j = 0;
  std::u32string token;

  // Dictionary words: the rank in their list, reversed, and the l33t substitutions in use
  // (substitute, letter).
  std::int64_t rank = 0;
  bool reversed = false;
  bool l33t = false;
  std::vector<std::pair<char32_t, char32_t>> substitutions;
  // Keyboard patterns: a full keyboard (else a keypad), turns and shifted keys.
  bool keyboard = false;
  std::int64_t turns = 0;
  std::int64_t shiftedCount = 0;
  // Repeats: the guesses of the repeated part and how often it repeats.
  long double baseGuesses = 0;
  double repeatCount = 0;
  // Sequences.
  bool ascending = false;
  // Recent years (the regular-expression pattern) and dates.
  std::int64_t year = 0;
  bool separator = false;

  std::optional<long double> guesses;
};
