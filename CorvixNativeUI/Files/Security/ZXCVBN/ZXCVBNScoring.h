#pragma once

#include <string>
#include <vector>

#include "CorvixNativeUI/Files/Security/ZXCVBN/ZXCVBNMatch.h"

class ZXCVBNEstimator;

// The guess estimates of the published algorithm and its search for the sequence of
// non-overlapping matches (bruteforce filling the gaps) that needs the fewest guesses.
class ZXCVBNScoring {
 public:
  explicit ZXCVBNScoring(const ZXCVBNEstimator& estimator) : estimator_(estimator) {}

  // The guesses of the best sequence; the matches keep the estimates made on the way.
  long double mostGuessableGuesses(const std::u32string& password, std::vector<ZXCVBNMatch>& matches) const;
  long double estimateGuesses(ZXCVBNMatch& match, std::size_t passwordLength) const;

  // Guesses to the 0-4 score.
  static int score(long double guesses);

 private:
  double spatialGuesses(const ZXCVBNMatch& match) const;

  const ZXCVBNEstimator& estimator_;
};
