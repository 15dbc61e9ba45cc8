#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Platform/Foundation/AttributedString.h"
#include "Platform/ObjC/Error.h"
#include "Platform/ObjC/Object.h"

namespace ns {

// Options of a regular expression, as the platform numbers them.
inline constexpr std::uint64_t RegularExpressionCaseInsensitive = 1;
inline constexpr std::uint64_t RegularExpressionAllowCommentsAndWhitespace = 2;
inline constexpr std::uint64_t RegularExpressionIgnoreMetacharacters = 4;
inline constexpr std::uint64_t RegularExpressionDotMatchesLineSeparators = 8;
inline constexpr std::uint64_t RegularExpressionAnchorsMatchLines = 16;
inline constexpr std::uint64_t RegularExpressionUseUnixLineSeparators = 32;
inline constexpr std::uint64_t RegularExpressionUseUnicodeWordBoundaries = 64;

// Matching options.
inline constexpr std::uint64_t MatchingAnchored = 4;
inline constexpr std::uint64_t MatchingWithTransparentBounds = 8;
inline constexpr std::uint64_t MatchingWithoutAnchoringBounds = 16;

// A compiled regular expression in ICU's syntax (NSRegularExpression). Immutable, so one object may
// be matched from several threads at once. Ranges count UTF-16 code units, as the platform's do.
class RegularExpression final : public objc::Object {
 public:
  RegularExpression();
  ~RegularExpression() override;
  // A pattern that does not compile is the platform's error (Cocoa code 2048).
  static Result<objc::Ref<RegularExpression>> make(const std::string& pattern, std::uint64_t options = 0);

  OBJC_OBJECT

  const std::string& pattern() const { return pattern_; }
  std::uint64_t options() const { return options_; }
  // The number of non-overlapping matches inside the range of the text. A range beyond the text
  // raises the platform's range exception.
  std::size_t numberOfMatches(std::string_view text, std::uint64_t matchingOptions, Range range) const;
  // Over the whole text.
  std::size_t numberOfMatches(std::string_view text) const;

 private:
  std::string pattern_;
  std::uint64_t options_ = 0;
  struct Compiled;
  std::unique_ptr<const Compiled> compiled_;
};

}  // namespace ns
