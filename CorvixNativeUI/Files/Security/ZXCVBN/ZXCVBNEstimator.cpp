/*
 * Converts UTF-8 word lists and graphs into code-point structures once, at construction, and
 * afterwards only reads them. The constructor fills the word trie, the graphs for spatial matching
 * and the keyboard and keypad figures the scoring asks for. A rating decodes the start of the
 * password, lets ZXCVBNMatcher find patterns, and gives these to ZXCVBNScoring for the smallest
 * guess count, from which the score follows.
 */
#include "CorvixNativeUI/Files/Security/ZXCVBN/ZXCVBNEstimator.h"

#include <unicode/utf8.h>

#include "CorvixNativeUI/Files/Security/ZXCVBN/ZXCVBNMatcher.h"
#include "CorvixNativeUI/Files/Security/ZXCVBN/ZXCVBNScoring.h"

namespace {

// Neighbours per key, as the published algorithm counts them.
double averageDegree(const ZXCVBNEstimator::AdjacencyGraph& graph) {
  // An empty graph would divide by zero below. An entry such as "2@" is one key and counts once:
  // two keys with one and two neighbours average 1.5.
  if (graph.empty()) return 0;
  double total = 0;
  for (const auto& [key, neighbours] : graph)
    for (const auto& neighbour : neighbours)
      if (neighbour && !neighbour->empty()) ++total;
  return total / static_cast<double>(graph.size());
}

// List names are dropped here; the lists keep the map's order, sorted by name, and are known by
// index from then on.
std::vector<std::vector<std::u32string>> decodedLists(const ZXCVBNEstimator::FrequencyLists& lists) {
  std::vector<std::vector<std::u32string>> decoded;
  for (const auto& [name, words] : lists) {
    auto& list = decoded.emplace_back();
    list.reserve(words.size());
    for (const auto& word : words) list.push_back(ZXCVBNEstimator::decode(word));
  }
  return decoded;
}

}  // namespace

ZXCVBNEstimator::ZXCVBNEstimator(const FrequencyLists& lists, const AdjacencyGraphs& graphs)
    : words_(decodedLists(lists)) {
  for (const auto& [name, graph] : graphs) {
    // Just these two names count as full keyboards; any other graph is treated as a keypad, where
    // the first key of a run is not tested for shift.
    Graph converted{name, name == "qwerty" || name == "dvorak", {}};
    for (const auto& [key, neighbours] : graph) {
      const std::u32string decodedKey = decode(key);
      // A key must be a single code point to be looked up by a password character; others are left
      // out.
      if (decodedKey.size() != 1) continue;
      std::vector<std::u32string> entries;
      // A missing neighbour becomes an empty string, in which no character is found, so an entry's
      // index still equals its direction.
      for (const auto& neighbour : neighbours) entries.push_back(neighbour ? decode(*neighbour) : std::u32string());
      converted.neighbours.emplace(decodedKey.front(), std::move(entries));
    }
    graphs_.push_back(std::move(converted));
  }
  // These figures come from the graph as given, including keys skipped above. Without such a graph
  // they stay 0.
  if (const auto qwerty = graphs.find("qwerty"); qwerty != graphs.end()) {
    keyboardAverageDegree_ = averageDegree(qwerty->second);
    keyboardStartingPositions_ = static_cast<double>(qwerty->second.size());
  }
  if (const auto keypad = graphs.find("keypad"); keypad != graphs.end()) {
    keypadAverageDegree_ = averageDegree(keypad->second);
    keypadStartingPositions_ = static_cast<double>(keypad->second.size());
  }
}

std::u32string ZXCVBNEstimator::decode(std::string_view utf8, std::size_t limit) {
  std::u32string text;
  text.reserve(std::min(utf8.size(), limit));
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
  // U8_NEXT works with 32-bit offsets, so the length is capped to fit.
  const auto length = static_cast<std::int32_t>(std::min<std::size_t>(utf8.size(), INT32_MAX));
  std::int32_t offset = 0;
  // Testing the limit before each step means the tail of a long text is not read at all.
  while (offset < length && text.size() < limit) {
    UChar32 c;
    U8_NEXT(bytes, offset, length, c);
    // U8_NEXT reports an ill-formed sequence as a negative value and still advances, so the loop
    // ends on any input.
    text.push_back(c < 0 ? U'\uFFFD' : static_cast<char32_t>(c));
  }
  return text;
}

long double ZXCVBNEstimator::guesses(std::string_view password) const {
  const std::u32string text = decode(password, maximumAnalysedLength);
  // The list is left mutable because a match keeps its estimate once that is computed.
  std::vector<ZXCVBNMatch> matches = ZXCVBNMatcher(*this).omnimatch(text);
  return ZXCVBNScoring(*this).mostGuessableGuesses(text, matches);
}

int ZXCVBNEstimator::score(std::string_view password) const { return ZXCVBNScoring::score(guesses(password)); }
