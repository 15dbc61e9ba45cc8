#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "CorvixNativeUI/Files/Security/ZXCVBN/VXPasswordStrength.h"
#include "CorvixNativeUI/Files/Security/ZXCVBN/ZXCVBNEstimator.h"
#include "Platform/ObjC/Error.h"

// Rates passwords with the process's one password-strength estimator. Its data is loaded first
// (the built-in lists and graphs, or the caller's); rating before any load stops the program.
// Loads and ratings may run on any threads at once: a rating sees one load or the next, whole.
class VXZXCVBN final : public objc::Object {
 public:
  OBJC_OBJECT

  // Reads the framework's resources again on every call.
  static void loadBuiltInFrequencyListsAndAdjacencyGraphs();
  static void loadFrequencyLists(const ZXCVBNEstimator::FrequencyLists& lists,
                                 const ZXCVBNEstimator::AdjacencyGraphs& graphs);
  // The same structures as JSON objects; text that is no JSON or has another shape fails with the
  // reason, and what was loaded before stays.
  static ns::Result<void> loadJSONFrequencyLists(const std::string& lists, const std::string& graphs);
  static bool isLoaded();

  static std::uint64_t strengthScoreOfPassword(std::string_view password);
  static VXPasswordStrength strengthOfPassword(std::string_view password);
};
