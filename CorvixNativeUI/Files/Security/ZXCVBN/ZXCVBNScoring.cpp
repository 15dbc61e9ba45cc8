/*
 * Turns the patterns found in a password into guess counts and searches for the cheapest way to
 * cover the whole password with them. mostGuessableGuesses groups the matches by their last
 * character and works through the prefixes from left to right, because a match builds on the
 * finished entries of the prefix just before it. For each candidate it asks estimateGuesses, which
 * picks a formula by pattern and stores the result in the match. The powers and factorials come
 * from one shared table. score turns a total into a grade.
 */
#include "CorvixNativeUI/Files/Security/ZXCVBN/ZXCVBNScoring.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <limits>

#include "CorvixNativeUI/Files/Security/ZXCVBN/ZXCVBNEstimator.h"
#include "CorvixNativeUI/Files/Security/ZXCVBN/ZXCVBNMatcher.h"

namespace {

using Match = ZXCVBNMatch;

constexpr long double bruteforceCardinality = 10;
constexpr long double minGuessesBeforeGrowingSequence = 10000;
constexpr long double minSubmatchGuessesSingleChar = 10;
constexpr long double minSubmatchGuessesMultiChar = 50;
constexpr std::int64_t minYearSpace = 20;
constexpr std::int64_t referenceYear = 2017;

// Powers and factorials for every length a password can have, made once.
struct Table {
  // Index 0 is used too, so the table reaches maximumAnalysedLength + 1. Callers compare with size
  // first and compute larger values directly.
  static constexpr std::size_t size = ZXCVBNEstimator::maximumAnalysedLength + 2;
  std::array<long double, size> factorial{};
  std::array<long double, size> tenTo{};
  std::array<long double, size> sequencePenalty{};

  Table() {
    for (std::size_t k = 0; k < size; ++k) {
      factorial[k] = k == 0 ? 1 : factorial[k - 1] * static_cast<long double>(k);
      tenTo[k] = std::pow(bruteforceCardinality, static_cast<long double>(k));
      sequencePenalty[k] = std::pow(minGuessesBeforeGrowingSequence, static_cast<long double>(k));
    }
  }
  static const Table& shared() {
    static const Table table;
    return table;
  }
};

// n choose k, computed as the published algorithm does, in floating point.
double nCk(double n, double k) {
  if (k > n) return 0;
  if (k == 0) return 1;
  double r = 1;
  // Multiplying before dividing keeps each step a whole number: 5 choose 2 goes 5 / 1 = 5, then 5
  // * 4 / 2 = 10.
  for (double d = 1; d <= k; ++d) {
    r *= n;
    r /= d;
    n -= 1;
  }
  return r;
}

bool isAsciiUpper(char32_t c) { return c >= U'A' && c <= U'Z'; }
bool isAsciiLower(char32_t c) { return c >= U'a' && c <= U'z'; }

double uppercaseVariations(const std::u32string& word) {
  const bool noUpper = std::none_of(word.begin(), word.end(), isAsciiUpper);
  // Only ASCII capitals count here, so a word whose sole capital is outside ASCII also gets 1.
  if (noUpper || ZXCVBNMatcher::lowered(word) == word) return 1;
  // Capitalised first letter, last letter (before an optional final line feed), or all upper case.
  const auto notUpper = [](char32_t c) { return !isAsciiUpper(c); };
  const bool startUpper = word.size() >= 2 && isAsciiUpper(word.front()) && std::all_of(word.begin() + 1, word.end(), notUpper);
  std::u32string_view body(word);
  if (body.size() >= 3 && body.back() == U'\n') body.remove_suffix(1);
  const bool endUpper = body.size() >= 2 && isAsciiUpper(body.back()) && std::all_of(body.begin(), body.end() - 1, notUpper);
  const bool allUpper = std::none_of(word.begin(), word.end(), isAsciiLower);
  if (startUpper || endUpper || allUpper) return 2;
  double upper = 0;
  double lower = 0;
  for (const char32_t c : word) {
    if (u_isUUppercase(static_cast<UChar32>(c))) ++upper;
    if (u_isULowercase(static_cast<UChar32>(c))) ++lower;
  }
  double variations = 0;
  // Counts the ways to place up to the rarer case's number of letters. "PaSsword" has 2 upper and
  // 6 lower, giving 8 + 28 = 36. The returns above leave at least one letter of each case, so the
  // sum is not empty.
  for (double i = 1; i <= std::min(upper, lower); ++i) variations += nCk(upper + lower, i);
  return variations;
}

double l33tVariations(const Match& match) {
  if (!match.l33t) return 1;
  double variations = 1;
  // Lowered so that a capital counts as the plain letter too.
  const std::u32string lower = ZXCVBNMatcher::lowered(match.token);
  for (const auto& [substitute, letter] : match.substitutions) {
    const auto subbed = static_cast<double>(std::count(lower.begin(), lower.end(), substitute));
    const auto unsubbed = static_cast<double>(std::count(lower.begin(), lower.end(), letter));
    // With just one of the two forms present, the choice is all or nothing: "p4ss" with 4 for a
    // doubles the guesses. With both, as in "a44", the sum is 3 choose 1 = 3.
    if (subbed == 0 || unsubbed == 0) {
      variations *= 2;
    } else {
      double possibilities = 0;
      for (double i = 1; i <= std::min(unsubbed, subbed); ++i) possibilities += nCk(unsubbed + subbed, i);
      variations *= possibilities;
    }
  }
  return variations;
}

long double bruteforceGuesses(const Match& match) {
  const std::size_t length = match.token.size();
  const long double guesses = length < Table::size ? Table::shared().tenTo[length]
                                                   : std::pow(bruteforceCardinality, static_cast<long double>(length));
  // One more than the least of a submatch, so a pattern over the same span wins.
  const long double least = match.token.size() == 1 ? minSubmatchGuessesSingleChar + 1 : minSubmatchGuessesMultiChar + 1;
  // The floor matters for a single character, where 10 becomes 11; two characters already give
  // 100.
  return std::max(guesses, least);
}

long double sequenceGuesses(const Match& match) {
  const char32_t first = match.token.front();
  long double base = 26;
  // Obvious starting points get a small base: "abcd" costs 4 * 4 = 16, while descending "dcba"
  // costs 26 * 2 * 4 = 208.
  if (std::u32string_view(U"aAzZ019").find(first) != std::u32string_view::npos)
    base = 4;
  else if (ZXCVBNMatcher::isDigit(first))
    base = 10;
  if (!match.ascending) base *= 2;
  return base * static_cast<long double>(match.token.size());
}

// Years close to the reference share the minimum: 2010 is 7 away and counts as 20, 1980 counts as
// 37.
long double yearSpace(std::int64_t year) { return static_cast<long double>(std::max(std::abs(year - referenceYear), minYearSpace)); }

long double factorial(std::size_t n) {
  if (n < Table::size) return Table::shared().factorial[n];
  // The gamma function at n + 1 equals n!.
  return std::tgamma(static_cast<long double>(n) + 1);
}

}  // namespace

double ZXCVBNScoring::spatialGuesses(const Match& match) const {
  const double starts = match.keyboard ? estimator_.keyboardStartingPositions() : estimator_.keypadStartingPositions();
  const double degree = match.keyboard ? estimator_.keyboardAverageDegree() : estimator_.keypadAverageDegree();
  double guesses = 0;
  const auto length = static_cast<double>(match.token.size());
  const auto turns = static_cast<double>(match.turns);
  // Patterns of this length or less with this many turns or less.
  for (double i = 2; i <= length; ++i) {
    // The added 1 makes this an exclusive bound, so j runs up to min(turns, i - 1). Length 3 with
    // one turn adds starts * degree for i = 2 and again for i = 3.
    const double possibleTurns = std::min(turns, i - 1) + 1;
    for (double j = 1; j < possibleTurns; ++j) guesses += nCk(i - 1, j - 1) * starts * std::pow(degree, j);
  }
  if (match.shiftedCount) {
    const auto shifted = static_cast<double>(match.shiftedCount);
    const double unshifted = length - shifted;
    if (shifted == 0 || unshifted == 0) {
      guesses *= 2;
    } else {
      double variations = 0;
      // Same count as for mixed case: 2 shifted keys of 5 give 5 + 10 = 15.
      for (double i = 1; i <= std::min(shifted, unshifted); ++i) variations += nCk(shifted + unshifted, i);
      guesses *= variations;
    }
  }
  return guesses;
}

long double ZXCVBNScoring::estimateGuesses(Match& match, std::size_t passwordLength) const {
  // The first estimate sticks, and its floor depends on passwordLength, so a match must not be
  // reused with a password of another length.
  if (match.guesses && *match.guesses != 0) return *match.guesses;
  // A match over the whole password may cost as little as 1; one that covers a part is held to the
  // submatch minimum, so tiny fragments don't look almost free.
  long double least = 1;
  if (match.token.size() < passwordLength)
    least = match.token.size() == 1 ? minSubmatchGuessesSingleChar : minSubmatchGuessesMultiChar;
  long double guesses = 0;
  switch (match.pattern) {
    case Match::Pattern::bruteforce: guesses = bruteforceGuesses(match); break;
    case Match::Pattern::dictionary:
      guesses = static_cast<long double>(static_cast<double>(match.rank) * uppercaseVariations(match.token) *
                                         l33tVariations(match) * (match.reversed ? 2 : 1));
      break;
    case Match::Pattern::spatial: guesses = spatialGuesses(match); break;
    // baseGuesses must be filled in before this call; nothing here works out the repeated unit.
    case Match::Pattern::repeat: guesses = match.baseGuesses * static_cast<long double>(match.repeatCount); break;
    case Match::Pattern::sequence: guesses = sequenceGuesses(match); break;
    case Match::Pattern::regex: guesses = yearSpace(match.year); break;
    // A date in 2010 with a separator costs 20 * 365 * 4 = 29200.
    case Match::Pattern::date: guesses = yearSpace(match.year) * 365 * (match.separator ? 4 : 1); break;
  }
  match.guesses = std::max(guesses, least);
  return *match.guesses;
}

// The dynamic programme of the published algorithm: for each prefix and sequence length, the best
// last match, the product of the guesses so far, and the total l! * product + D^(l-1).
long double ZXCVBNScoring::mostGuessableGuesses(const std::u32string& password, std::vector<Match>& matches) const {
  const std::size_t n = password.size();
  // Must come before the search, which reads optimal[n - 1] at the end.
  if (n == 0) return 1;

  // j is the index of the last character, inclusive, and must be below n. The lists point into
  // matches, so that vector must not grow or move during the search.
  std::vector<std::vector<Match*>> byEnd(n);
  for (Match& match : matches) byEnd[match.j].push_back(&match);
  for (auto& list : byEnd)
    std::stable_sort(list.begin(), list.end(), [](const Match* a, const Match* b) { return a->i < b->i; });

  struct Entry {
    // Number of matches in the sequence; optimal[k] holds at most one entry per length.
    std::size_t length;
    long double g;
    long double pi;
    const Match* last;
  };
  std::vector<std::vector<Entry>> optimal(n);
  // A deque, because entries keep pointers to these matches and emplace_back leaves existing
  // elements where they are.
  std::deque<Match> bruteforce;

  const auto update = [&](Match& match, std::size_t length) {
    const std::size_t k = match.j;
    long double pi = estimateGuesses(match, n);
    if (length > 1) {
      const auto& before = optimal[match.i - 1];
      // The result is used without a check: callers pass only lengths they read from this same
      // prefix, plus one, so the entry exists.
      pi *= std::find_if(before.begin(), before.end(), [&](const Entry& e) { return e.length == length - 1; })->pi;
    }
    const long double penalty = length - 1 < Table::size
                                    ? Table::shared().sequencePenalty[length - 1]
                                    : std::pow(minGuessesBeforeGrowingSequence, static_cast<long double>(length - 1));
    // Two matches of 10 and 100 guesses total 2! * 1000 + 10000 = 12000; a single match adds just
    // 1.
    const long double g = factorial(length) * pi + penalty;
    // A longer sequence is kept only if it beats every shorter or equally long one. On a tie the
    // earlier entry stays.
    for (const Entry& competing : optimal[k])
      if (competing.length <= length && competing.g <= g) return;
    auto& entries = optimal[k];
    const auto existing = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.length == length; });
    if (existing != entries.end())
      *existing = Entry{length, g, pi, &match};
    else
      entries.push_back(Entry{length, g, pi, &match});
  };
  const auto makeBruteforce = [&](std::size_t i, std::size_t j) -> Match& {
    Match& match = bruteforce.emplace_back();
    match.pattern = Match::Pattern::bruteforce;
    match.i = i;
    match.j = j;
    match.token = password.substr(i, j - i + 1);
    return match;
  };

  for (std::size_t k = 0; k < n; ++k) {
    for (Match* match : byEnd[k]) {
      if (match->i > 0) {
        std::vector<std::size_t> lengths;
        for (const Entry& e : optimal[match->i - 1]) lengths.push_back(e.length);
        for (const std::size_t length : lengths) update(*match, length + 1);
      } else {
        update(*match, 1);
      }
    }
    // One bruteforce match over the whole prefix guarantees that optimal[k] is never left empty,
    // even when no pattern ends at k.
    update(makeBruteforce(0, k), 1);
    for (std::size_t i = 1; i <= k; ++i) {
      Match& match = makeBruteforce(i, k);
      // Two bruteforce matches side by side are never better than one spanning both.
      std::vector<std::size_t> lengths;
      for (const Entry& e : optimal[i - 1])
        if (e.last->pattern != Match::Pattern::bruteforce) lengths.push_back(e.length);
      for (const std::size_t length : lengths) update(match, length + 1);
    }
  }

  // The number of matches is free, so the lowest total over all lengths wins.
  long double best = std::numeric_limits<long double>::infinity();
  for (const Entry& e : optimal[n - 1]) best = std::min(best, e.g);
  return best;
}

int ZXCVBNScoring::score(long double guesses) {
  // Keeps totals just above a round power in the lower band: three patternless characters cost
  // 1000 + 1 = 1001 and still score 0.
  constexpr long double delta = 5;
  if (guesses < 1e3L + delta) return 0;
  if (guesses < 1e6L + delta) return 1;
  if (guesses < 1e8L + delta) return 2;
  if (guesses < 1e10L + delta) return 3;
  return 4;
}
