/*
 * Finds the patterns in a password that make it easier to guess: dictionary words (also reversed
 * or with l33t substitutions), keyboard runs, repeats, sequences, recent years and dates.
 * omnimatch runs the matchers one after another over one list, to which each appends, and sorts it
 * by position at the end. Matches may overlap; choosing among them is left to the scoring.
 * Positions are inclusive code-point indices into the original password, so matchers that work on
 * a changed copy must map back to it. repeatMatch calls omnimatch again for the repeated part.
 */
#include "CorvixNativeUI/Files/Security/ZXCVBN/ZXCVBNMatcher.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <set>

#include "CorvixNativeUI/Files/Security/ZXCVBN/ZXCVBNEstimator.h"
#include "CorvixNativeUI/Files/Security/ZXCVBN/ZXCVBNScoring.h"

namespace {

using Match = ZXCVBNMatch;

// Used to choose between several readings of the same digits: the year closest to this one wins.
constexpr std::int64_t referenceYear = 2017;
constexpr std::int64_t dateMinYear = 1000;
constexpr std::int64_t dateMaxYear = 2050;
constexpr std::int64_t maxSequenceDelta = 5;

// Letters and what may stand in for them, in the published table's order.
const std::vector<std::pair<char32_t, std::u32string>>& l33tTable() {
  // '1' stands under both i and l, and '7' under both l and t. These shared characters are why
  // l33tMatch has to build alternative readings.
  static const std::vector<std::pair<char32_t, std::u32string>> table{
      {U'a', U"4@"}, {U'b', U"8"},  {U'c', U"({[<"}, {U'e', U"3"}, {U'g', U"69"}, {U'i', U"1!|"},
      {U'l', U"1|7"}, {U'o', U"0"}, {U's', U"$5"},   {U't', U"+7"}, {U'x', U"%"},  {U'z', U"2"},
  };
  return table;
}

// The stable sort keeps matches with the same span in the order they were added. With from, a
// matcher sorts its own additions and leaves earlier ones alone.
void sortByPosition(std::vector<Match>& matches, std::size_t from = 0) {
  std::stable_sort(matches.begin() + static_cast<std::ptrdiff_t>(from), matches.end(),
                   [](const Match& a, const Match& b) { return a.i != b.i ? a.i < b.i : a.j < b.j; });
}

bool isSpace(char32_t c) {
  const auto cp = static_cast<UChar32>(c);
  // The category covers the ordinary and no-break spaces. Tab, line feed and similar are control
  // characters by category and are recognised by their direction class below.
  if (u_charType(cp) == U_SPACE_SEPARATOR) return true;
  const UCharDirection direction = u_charDirection(cp);
  return direction == U_WHITE_SPACE_NEUTRAL || direction == U_BLOCK_SEPARATOR || direction == U_SEGMENT_SEPARATOR;
}

// The decimal value of a run of digits (any script's).
std::int64_t digitsValue(std::u32string_view digits) {
  std::int64_t value = 0;
  // Each character must be a decimal digit, since others have the value -1. Callers pass at most
  // four digits, so the value cannot overflow.
  for (const char32_t c : digits) value = value * 10 + u_charDigitValue(static_cast<UChar32>(c));
  return value;
}

struct DayMonth {
  std::int64_t day;
  std::int64_t month;
};
// The fields are filled by position in the initialisers below, so their order matters.
struct DayMonthYear {
  std::int64_t year;
  std::int64_t month;
  std::int64_t day;
};

// The first number is tried as the day first, so 3 and 4 give 3 April, while 12 and 25 fit just as
// 25 December. Month lengths are not checked.
std::optional<DayMonth> mapIntsToDayMonth(std::int64_t a, std::int64_t b) {
  for (const auto& [d, m] : {std::pair{a, b}, std::pair{b, a}})
    if (1 <= d && d <= 31 && 1 <= m && m <= 12) return DayMonth{d, m};
  return std::nullopt;
}

// 84 becomes 1984 and 4 becomes 2004; the turn lies between 50, which gives 2050, and 51, which
// gives 1951.
std::int64_t twoToFourDigitYear(std::int64_t year) {
  if (year > 99) return year;
  if (year > 50) return year + 1900;
  return year + 2000;
}

std::optional<DayMonthYear> mapIntsToDayMonthYear(const std::array<std::int64_t, 3>& ints) {
  // The middle number can be a day or a month but not the year, so it must lie between 1 and 31.
  if (ints[1] > 31 || ints[1] <= 0) return std::nullopt;
  int over12 = 0;
  int over31 = 0;
  int under1 = 0;
  for (const std::int64_t value : ints) {
    // Three-digit numbers and those above the latest year fit no part of a date, so one of them
    // rules out the whole reading.
    if ((99 < value && value < dateMinYear) || value > dateMaxYear) return std::nullopt;
    if (value > 31) ++over31;
    if (value > 12) ++over12;
    if (value <= 0) ++under1;
  }
  // Two numbers above 31 cannot both be the year, three above 12 leave no month, and with two
  // zeros one would have to be a day or month.
  if (over31 >= 2 || over12 == 3 || under1 >= 2) return std::nullopt;
  // The year is tried in last place first, then in first place.
  const std::array<std::array<std::int64_t, 3>, 2> splits{{{ints[2], ints[0], ints[1]}, {ints[0], ints[1], ints[2]}}};
  for (const auto& [year, first, second] : splits) {
    if (dateMinYear <= year && year <= dateMaxYear) {
      // A four-digit year whose rest is no day and month is no date.
      const auto dm = mapIntsToDayMonth(first, second);
      if (!dm) return std::nullopt;
      return DayMonthYear{year, dm->month, dm->day};
    }
  }
  // Reached when neither end is a four-digit year. For 13, 2, 91 the year is 91 and the rest gives
  // 13 February, so the result is 1991.
  for (const auto& [year, first, second] : splits)
    if (const auto dm = mapIntsToDayMonth(first, second)) return DayMonthYear{twoToFourDigitYear(year), dm->month, dm->day};
  return std::nullopt;
}

// Needed for the first key of a run; later keys show their shift by their place in the neighbour
// entry.
bool isShifted(char32_t c) {
  static constexpr std::u32string_view shifted = U"~!@#$%^&*()_+QWERTYUIOP{}|ASDFGHJKL:\"ZXCVBNM<>?";
  return shifted.find(c) != std::u32string_view::npos;
}

// The leftmost repeat at or after `from` ("(.+)\1+" and "(.+?)\1+"; "." is anything but a line
// feed): where it starts, and the longest and shortest repeated parts there.
struct RepeatAt {
  std::size_t start;
  std::size_t greedyUnit;
  std::size_t lazyUnit;
};

// Compares one part with the part right after it. The caller must make sure that start + 2 * unit
// does not pass the end.
bool repeatsAt(const std::u32string& s, std::size_t start, std::size_t unit) {
  return std::equal(s.begin() + static_cast<std::ptrdiff_t>(start),
                    s.begin() + static_cast<std::ptrdiff_t>(start + unit),
                    s.begin() + static_cast<std::ptrdiff_t>(start + unit));
}

// Counts the first part too, so the result is at least 1. In "ababa" a unit of 2 gives 2 copies,
// as a third would need six characters.
std::size_t copiesAt(const std::u32string& s, std::size_t start, std::size_t unit) {
  std::size_t copies = 1;
  while (start + (copies + 1) * unit <= s.size() && repeatsAt(s, start + (copies - 1) * unit, unit)) ++copies;
  return copies;
}

std::optional<RepeatAt> findRepeat(const std::u32string& s, std::size_t from) {
  for (std::size_t start = from; start + 1 < s.size(); ++start) {
    std::size_t lineEnd = s.find(U'\n', start);
    if (lineEnd == std::u32string::npos) lineEnd = s.size();
    // A part may not cross a line feed and must fit twice into the rest. At a line feed this is 0,
    // both searches are skipped and the scan moves on.
    const std::size_t longest = std::min(lineEnd - start, (s.size() - start) / 2);
    std::optional<std::size_t> greedy;
    std::optional<std::size_t> lazy;
    for (std::size_t unit = longest; unit >= 1; --unit)
      if (repeatsAt(s, start, unit)) {
        greedy = unit;
        break;
      }
    if (!greedy) continue;
    // This search finds something whenever the one above did, at the latest the same unit, so lazy
    // holds a value below. For "aabaab" the greedy unit is 3 and the lazy one 1.
    for (std::size_t unit = 1; unit <= longest; ++unit)
      if (repeatsAt(s, start, unit)) {
        lazy = unit;
        break;
      }
    return RepeatAt{start, *greedy, *lazy};
  }
  return std::nullopt;
}

// The shortest part that the whole text repeats ("^(.+?)\1+$").
std::size_t shortestPeriod(const std::u32string& s) {
  for (std::size_t unit = 1; unit * 2 <= s.size(); ++unit) {
    // Just lengths that divide the text can fill it completely.
    if (s.size() % unit != 0) continue;
    bool periodic = true;
    for (std::size_t k = unit; k < s.size() && periodic; ++k) periodic = s[k] == s[k - unit];
    if (periodic) return unit;
  }
  // No shorter part repeats, so the text is its own period.
  return s.size();
}

}  // namespace

// Maps code point by code point and so keeps the length. The matchers rely on this when they use
// indices of the lowered text in the original.
std::u32string ZXCVBNMatcher::lowered(std::u32string_view text) {
  std::u32string lower(text);
  for (char32_t& c : lower) c = static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
  return lower;
}

// Accepts the decimal digits of any script, the same ones digitsValue can read.
bool ZXCVBNMatcher::isDigit(char32_t c) { return u_charType(static_cast<UChar32>(c)) == U_DECIMAL_DIGIT_NUMBER; }

std::vector<ZXCVBNMatch> ZXCVBNMatcher::omnimatch(const std::u32string& password) const {
  std::vector<Match> matches;
  dictionaryMatch(password, matches);
  reverseDictionaryMatch(password, matches);
  l33tMatch(password, matches);
  spatialMatch(password, matches);
  repeatMatch(password, matches);
  sequenceMatch(password, matches);
  recentYearMatch(password, matches);
  dateMatch(password, matches);
  // Matches with equal spans stay in the order of the calls above, because the sort is stable.
  sortByPosition(matches);
  return matches;
}

void ZXCVBNMatcher::dictionaryMatch(const std::u32string& password, std::vector<Match>& matches) const {
  // By start, end and list: the order the published algorithm sorts its matches into.
  const std::u32string lower = lowered(password);
  const ZXCVBNWordTrie& words = estimator_.words();
  for (std::size_t i = 0; i < lower.size(); ++i) {
    // Each start walks down the trie from the root, so all words beginning there are found in one
    // pass.
    ZXCVBNWordTrie::Node node = ZXCVBNWordTrie::root;
    for (std::size_t j = i; j < lower.size(); ++j) {
      const auto next = words.child(node, lower[j]);
      // No word begins with these characters, so a longer end cannot match either.
      if (!next) break;
      node = *next;
      // The same word can stand in several lists, and each gives a match with its own rank; rank 0
      // means the list does not have it.
      for (std::size_t list = 0; list < words.listCount(); ++list) {
        const std::int64_t rank = words.rank(node, list);
        if (rank == 0) continue;
        Match match;
        match.pattern = Match::Pattern::dictionary;
        match.i = i;
        match.j = j;
        // Taken from the text as passed in, not the lowered copy, so the capitals are kept.
        match.token = password.substr(i, j - i + 1);
        match.rank = rank;
        matches.push_back(std::move(match));
      }
    }
  }
}

void ZXCVBNMatcher::reverseDictionaryMatch(const std::u32string& password, std::vector<Match>& matches) const {
  const std::size_t first = matches.size();
  const std::u32string reversedPassword(password.rbegin(), password.rend());
  dictionaryMatch(reversedPassword, matches);
  for (std::size_t k = first; k < matches.size(); ++k) {
    Match& match = matches[k];
    std::reverse(match.token.begin(), match.token.end());
    match.reversed = true;
    // Mirrors the span back. In "drowssap1" the reversed text has "password" at 1 to 8, which
    // becomes 0 to 7. The new start is held in a local because the next line still needs the old
    // one.
    const std::size_t i = password.size() - 1 - match.j;
    match.j = password.size() - 1 - match.i;
    match.i = i;
  }
  // Mirroring changes the order of the positions, so the additions are sorted again.
  sortByPosition(matches, first);
}

void ZXCVBNMatcher::l33tMatch(const std::u32string& password, std::vector<Match>& matches) const {
  // The substitutions that can matter: the letters some character of the password may stand for.
  std::vector<std::pair<char32_t, std::u32string>> table;
  for (const auto& [letter, substitutes] : l33tTable()) {
    std::u32string relevant;
    for (const char32_t substitute : substitutes)
      if (password.find(substitute) != std::u32string::npos) relevant.push_back(substitute);
    if (!relevant.empty()) table.emplace_back(letter, std::move(relevant));
  }
  if (table.empty()) return;

  // Every way to read each substitute as one letter; a substitute shared by two letters gives both.
  using Sub = std::vector<std::pair<char32_t, char32_t>>;  // (substitute, letter)
  // Starts from one empty reading, which each letter of the table then extends.
  std::vector<Sub> subs{{}};
  for (const auto& [letter, substitutes] : table) {
    std::vector<Sub> next;
    // A reading takes one substitute for a letter at a time: with both '4' and '@' present, one
    // reading has '4' as a and another has '@'.
    for (const char32_t substitute : substitutes) {
      for (const Sub& sub : subs) {
        const auto duplicate = std::find_if(sub.begin(), sub.end(), [&](const auto& p) { return p.first == substitute; });
        if (duplicate == sub.end()) {
          Sub extended = sub;
          extended.emplace_back(substitute, letter);
          next.push_back(std::move(extended));
        } else {
          // The substitute already stands for another letter, so both readings go on: with '1' in
          // the password, one keeps i and the other takes l.
          Sub alternative = sub;
          alternative.erase(alternative.begin() + (duplicate - sub.begin()));
          alternative.emplace_back(substitute, letter);
          next.push_back(sub);
          next.push_back(std::move(alternative));
        }
      }
    }
    // The same pairs can be reached by different routes, so readings are compared as sorted lists.
    // With '1' and '7' present, the reading of '1' as i and '7' as t arises twice and is kept
    // once.
    std::set<std::vector<std::pair<char32_t, char32_t>>> seen;
    subs.clear();
    for (Sub& sub : next) {
      std::vector<std::pair<char32_t, char32_t>> label;
      for (const auto& [substitute, l] : sub) label.emplace_back(l, substitute);
      std::sort(label.begin(), label.end());
      if (seen.insert(label).second) subs.push_back(std::move(sub));
    }
  }

  const std::size_t first = matches.size();
  for (const Sub& sub : subs) {
    if (sub.empty()) break;
    // Characters are replaced one for one, so positions found in this copy also hold for the
    // password.
    std::u32string subbed = password;
    for (char32_t& c : subbed)
      for (const auto& [substitute, letter] : sub)
        if (c == substitute) {
          c = letter;
          break;
        }
    std::vector<Match> found;
    dictionaryMatch(subbed, found);
    for (Match& match : found) {
      // The match carries the substituted text; this is what was really typed, and it becomes the
      // token below.
      const std::u32string token = password.substr(match.i, match.j - match.i + 1);
      // Only matches with a substitution in use.
      if (lowered(token) == lowered(match.token)) continue;
      match.substitutions.clear();
      // Records just the pairs whose substitute occurs in this word, not the whole reading.
      for (const auto& [substitute, letter] : sub)
        if (token.find(substitute) != std::u32string::npos) match.substitutions.emplace_back(substitute, letter);
      match.l33t = true;
      match.token = token;
      // A single character read as a one-letter word is left out, since nearly any digit or symbol
      // would give one.
      if (match.token.size() > 1) matches.push_back(std::move(match));
    }
  }
  sortByPosition(matches, first);
}

void ZXCVBNMatcher::spatialMatch(const std::u32string& password, std::vector<Match>& matches) const {
  const std::size_t first = matches.size();
  for (const auto& graph : estimator_.graphs()) {
    std::size_t i = 0;
    while (i + 1 < password.size()) {
      std::size_t j = i + 1;
      // Empty at first, so the first step sets a direction and counts as a turn: a straight run
      // has 1 turn, not 0.
      std::optional<std::size_t> lastDirection;
      std::int64_t turns = 0;
      std::int64_t shiftedCount = graph.keyboard && isShifted(password[i]) ? 1 : 0;
      while (true) {
        // Looks up the previous character, which exists even when j has reached the end; the next
        // test keeps password[j] in range.
        const auto adjacent = graph.neighbours.find(password[j - 1]);
        bool found = false;
        if (j < password.size() && adjacent != graph.neighbours.end()) {
          const char32_t current = password[j];
          for (std::size_t direction = 0; direction < adjacent->second.size(); ++direction) {
            const std::u32string& neighbour = adjacent->second[direction];
            const std::size_t at = neighbour.find(current);
            if (at == std::u32string::npos) continue;
            found = true;
            // The second character of an entry is the key shifted: '@' of "2@".
            if (at == 1) ++shiftedCount;
            // Going on in the same direction adds no turn.
            if (lastDirection != direction) {
              ++turns;
              lastDirection = direction;
            }
            break;
          }
        }
        if (found) {
          ++j;
          continue;
        }
        // j is one past the run, so this asks for three keys or more; two neighbouring keys are
        // too common to count.
        if (j - i > 2) {
          Match match;
          match.pattern = Match::Pattern::spatial;
          match.i = i;
          match.j = j - 1;
          match.token = password.substr(i, j - i);
          match.keyboard = graph.keyboard;
          match.turns = turns;
          match.shiftedCount = shiftedCount;
          matches.push_back(std::move(match));
        }
        // The key that broke the run starts the next one, so runs in one graph do not overlap.
        i = j;
        break;
      }
    }
  }
  sortByPosition(matches, first);
}

void ZXCVBNMatcher::repeatMatch(const std::u32string& password, std::vector<Match>& matches) const {
  std::size_t lastIndex = 0;
  while (lastIndex < password.size()) {
    const auto repeat = findRepeat(password, lastIndex);
    if (!repeat) break;
    // The two readings can cover different lengths. In "aaaaa" the greedy unit "aa" covers 4
    // characters and the lazy "a" all 5, so the lazy one is used. In "aabaab" the greedy "aab"
    // covers 6 and the lazy "a" just 2.
    const std::size_t greedyLength = copiesAt(password, repeat->start, repeat->greedyUnit) * repeat->greedyUnit;
    const std::size_t lazyLength = copiesAt(password, repeat->start, repeat->lazyUnit) * repeat->lazyUnit;
    std::u32string token;
    std::u32string base;
    if (greedyLength > lazyLength) {
      // "aabaab": the greedy part may itself repeat, so its shortest period is the base.
      token = password.substr(repeat->start, greedyLength);
      base = token.substr(0, shortestPeriod(token));
    } else {
      token = password.substr(repeat->start, lazyLength);
      base = token.substr(0, repeat->lazyUnit);
    }
    // The base is at most half the token, so this recursion works on ever shorter texts and ends.
    std::vector<Match> baseMatches = omnimatch(base);
    Match match;
    match.pattern = Match::Pattern::repeat;
    match.i = repeat->start;
    match.j = repeat->start + token.size() - 1;
    match.baseGuesses = ZXCVBNScoring(estimator_).mostGuessableGuesses(base, baseMatches);
    // The token is made of whole copies of the base, so this is a whole number: 2 for "aabaab".
    match.repeatCount = static_cast<double>(token.size()) / static_cast<double>(base.size());
    match.token = std::move(token);
    // The search goes on behind this repeat, so repeats do not overlap. The match has to be read
    // before it is moved into the list.
    lastIndex = match.j + 1;
    matches.push_back(std::move(match));
  }
}

void ZXCVBNMatcher::sequenceMatch(const std::u32string& password, std::vector<Match>& matches) {
  // With fewer than two characters there is no difference to follow, and lastDelta would be empty
  // at the end.
  if (password.size() <= 1) return;
  // Two characters count just when they are direct neighbours: "ab" is a sequence and "ac" is not,
  // but "ace" is. Difference 0, as in "aaa", is left to repeatMatch.
  const auto update = [&](std::size_t i, std::size_t j, std::int64_t delta) {
    if (!(j - i > 1 || std::abs(delta) == 1)) return;
    if (!(0 < std::abs(delta) && std::abs(delta) <= maxSequenceDelta)) return;
    Match match;
    match.pattern = Match::Pattern::sequence;
    match.i = i;
    match.j = j;
    match.token = password.substr(i, j - i + 1);
    match.ascending = delta > 0;
    matches.push_back(std::move(match));
  };
  std::size_t i = 0;
  std::optional<std::int64_t> lastDelta;
  for (std::size_t k = 1; k < password.size(); ++k) {
    const std::int64_t delta = static_cast<std::int64_t>(password[k]) - static_cast<std::int64_t>(password[k - 1]);
    if (!lastDelta) lastDelta = delta;
    if (delta == *lastDelta) continue;
    // The difference changed at k, so the run ended one character before. That character also
    // begins the next run: "abcba" gives 0 to 2 ascending and 2 to 4 descending.
    const std::size_t j = k - 1;
    update(i, j, *lastDelta);
    i = j;
    lastDelta = delta;
  }
  // The last run has no change after it to close it, so it is reported here.
  update(i, password.size() - 1, *lastDelta);
}

void ZXCVBNMatcher::recentYearMatch(const std::u32string& password, std::vector<Match>& matches) {
  const std::size_t first = matches.size();
  // "19\d\d|200\d|201\d", left to right without overlaps.
  std::size_t p = 0;
  while (p + 4 <= password.size()) {
    const std::u32string_view at(password.data() + p, 4);
    const bool year = (at.starts_with(U"19") && isDigit(at[2]) && isDigit(at[3])) ||
                      ((at.starts_with(U"200") || at.starts_with(U"201")) && isDigit(at[3]));
    if (!year) {
      ++p;
      continue;
    }
    Match match;
    match.pattern = Match::Pattern::regex;
    match.i = p;
    match.j = p + 3;
    match.token = std::u32string(at);
    match.year = digitsValue(at);
    matches.push_back(std::move(match));
    // Skipping the whole year prevents overlaps: in "192019" the year 1920 is found and 2019 is
    // not.
    p += 4;
  }
  sortByPosition(matches, first);
}

void ZXCVBNMatcher::dateMatch(const std::u32string& password, std::vector<Match>& matches) {
  // Keyed by the number of digits; each pair gives the starts of the second and third numbers. For
  // six digits, {2, 4} cuts into 2, 2 and 2.
  static const std::map<std::size_t, std::vector<std::pair<std::size_t, std::size_t>>> splits{
      {4, {{1, 2}, {2, 3}}},
      {5, {{1, 3}, {2, 3}}},
      {6, {{1, 2}, {2, 4}, {4, 5}}},
      {7, {{1, 3}, {2, 3}, {4, 5}, {4, 6}}},
      {8, {{2, 4}, {4, 6}}},
  };
  // Collected apart from the result, because the filter at the end has to compare all dates with
  // each other.
  std::vector<Match> dates;
  const auto add = [&](std::size_t i, std::size_t j, const DayMonthYear& dmy, bool separator) {
    Match match;
    match.pattern = Match::Pattern::date;
    match.i = i;
    match.j = j;
    match.token = password.substr(i, j - i + 1);
    match.year = dmy.year;
    match.separator = separator;
    dates.push_back(std::move(match));
  };

  // Without separators: four to eight digits.
  for (std::size_t i = 0; i + 3 < password.size(); ++i) {
    // The bounds keep the length between 4 and 8, the keys of the table, so the lookup below
    // cannot throw.
    for (std::size_t j = i + 3; j < i + 8 && j < password.size(); ++j) {
      const std::u32string_view token(password.data() + i, j - i + 1);
      if (!std::all_of(token.begin(), token.end(), isDigit)) continue;
      std::optional<DayMonthYear> best;
      // "2584" can be 2, 5, 84 or 25, 8, 4. The years are 1984 and 2004, 33 and 13 away from the
      // reference year, so 2004 is kept.
      for (const auto& [k, l] : splits.at(token.size())) {
        const auto dmy = mapIntsToDayMonthYear(
            {digitsValue(token.substr(0, k)), digitsValue(token.substr(k, l - k)), digitsValue(token.substr(l))});
        // The year nearest the reference year wins; the first of equals.
        if (dmy && (!best || std::abs(dmy->year - referenceYear) < std::abs(best->year - referenceYear))) best = dmy;
      }
      if (best) add(i, j, *best, false);
    }
  }

  // With separators: 1-4 digits, a separator, 1-2 digits, the same separator, 1-4 digits.
  const auto isSeparator = [](char32_t c) { return isSpace(c) || std::u32string_view(U"/\\_.-").find(c) != std::u32string_view::npos; };
  for (std::size_t i = 0; i + 5 < password.size(); ++i) {
    // Covers spans of 6 to 10 characters, from "2/5/84" to "25/12/2004".
    for (std::size_t j = i + 5; j < i + 10 && j < password.size(); ++j) {
      const std::u32string_view token(password.data() + i, j - i + 1);
      // a, b and c each stop behind one run of digits, so the checks after each loop test the
      // number's length and what follows it.
      std::size_t a = 0;
      while (a < token.size() && isDigit(token[a])) ++a;
      if (a < 1 || a > 4 || a >= token.size() || !isSeparator(token[a])) continue;
      const char32_t separator = token[a];
      std::size_t b = a + 1;
      while (b < token.size() && isDigit(token[b])) ++b;
      // The second separator must be the same character as the first, so "2/5-1984" is refused.
      if (b - a - 1 < 1 || b - a - 1 > 2 || b >= token.size() || token[b] != separator) continue;
      std::size_t c = b + 1;
      while (c < token.size() && isDigit(token[c])) ++c;
      // The last number must reach the end of the span; anything behind it belongs to a longer
      // span or to no date.
      if (c != token.size() || c - b - 1 < 1 || c - b - 1 > 4) continue;
      const auto dmy = mapIntsToDayMonthYear({digitsValue(token.substr(0, a)), digitsValue(token.substr(a + 1, b - a - 1)),
                                              digitsValue(token.substr(b + 1))});
      if (dmy) add(i, j, *dmy, true);
    }
  }

  // Dates inside other dates are noise.
  const std::size_t first = matches.size();
  // "25/8/2004" also contains "5/8/2004" and "25/8/20", and just the outer one remains. Two dates
  // cannot remove each other, as a span is added at most once: one pass needs digits alone, the
  // other separators.
  for (std::size_t m = 0; m < dates.size(); ++m) {
    bool inside = false;
    for (std::size_t o = 0; o < dates.size() && !inside; ++o)
      inside = o != m && dates[o].i <= dates[m].i && dates[o].j >= dates[m].j;
    if (!inside) matches.push_back(dates[m]);
  }
  sortByPosition(matches, first);
}
