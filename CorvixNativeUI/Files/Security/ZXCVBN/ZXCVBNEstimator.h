#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "CorvixNativeUI/Files/Security/ZXCVBN/ZXCVBNWordTrie.h"

// A password-strength estimator of the published zxcvbn algorithm, over the word lists and
// keyboard-adjacency graphs it is made from. Immutable once made, so any thread may rate with it.
class ZXCVBNEstimator {
 public:
  using FrequencyLists = std::map<std::string, std::vector<std::string>>;
  // Key to neighbours, one entry per direction; a direction without a neighbour is nothing.
  using AdjacencyGraph = std::map<std::string, std::vector<std::optional<std::string>>>;
  using AdjacencyGraphs = std::map<std::string, AdjacencyGraph>;

  // Only this many code points of a password are analysed, so a pasted text cannot hang a caller.
  static constexpr std::size_t maximumAnalysedLength = 100;

  ZXCVBNEstimator(const FrequencyLists& lists, const AdjacencyGraphs& graphs);

  long double guesses(std::string_view password) const;
  // 0 (weakest) to 4.
  int score(std::string_view password) const;

  // For the matcher and the scoring.
  struct Graph {
    std::string name;
    bool keyboard = false;
    std::unordered_map<char32_t, std::vector<std::u32string>> neighbours;
  };
  const ZXCVBNWordTrie& words() const { return words_; }
  const std::vector<Graph>& graphs() const { return graphs_; }
  double keyboardAverageDegree() const { return keyboardAverageDegree_; }
  double keypadAverageDegree() const { return keypadAverageDegree_; }
  double keyboardStartingPositions() const { return keyboardStartingPositions_; }
  double keypadStartingPositions() const { return keypadStartingPositions_; }

  // At most `limit` code points; an ill-formed sequence becomes U+FFFD.
  static std::u32string decode(std::string_view utf8, std::size_t limit = SIZE_MAX);

 private:
  ZXCVBNWordTrie words_;
  std::vector<Graph> graphs_;
  double keyboardAverageDegree_ = 0;
  double keypadAverageDegree_ = 0;
  double keyboardStartingPositions_ = 0;
  double keypadStartingPositions_ = 0;
};
