#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "CorvixNativeUI/Files/Security/ZXCVBN/ZXCVBNMatch.h"

class ZXCVBNEstimator;

// Finds every pattern of the published algorithm in a password: dictionary words (also reversed
// and with l33t substitutions), keyboard walks, repeats, sequences, recent years and dates. The
// matches come ordered by where they start and end.
class ZXCVBNMatcher {
 public:
  explicit ZXCVBNMatcher(const ZXCVBNEstimator& estimator) : estimator_(estimator) {}

  std::vector<ZXCVBNMatch> omnimatch(const std::u32string& password) const;

  // Lower case, one code point for one.
  static std::u32string lowered(std::u32string_view text);
  static bool isDigit(char32_t c);

 private:
  void dictionaryMatch(const std::u32string& password, std::vector<ZXCVBNMatch>& matches) const;
  void reverseDictionaryMatch(const std::u32string& password, std::vector<ZXCVBNMatch>& matches) const;
  void l33tMatch(const std::u32string& password, std::vector<ZXCVBNMatch>& matches) const;
  void spatialMatch(const std::u32string& password, std::vector<ZXCVBNMatch>& matches) const;
  void repeatMatch(const std::u32string& password, std::vector<ZXCVBNMatch>& matches) const;
  static void sequenceMatch(const std::u32string& password, std::vector<ZXCVBNMatch>& matches);
  static void recentYearMatch(const std::u32string& password, std::vector<ZXCVBNMatch>& matches);
  static void dateMatch(const std::u32string& password, std::vector<ZXCVBNMatch>& matches);

  const ZXCVBNEstimator& estimator_;
};
