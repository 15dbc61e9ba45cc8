/*
 * Makes ICU regular expressions available as the runtime class NSRegularExpression. make()
 * compiles the pattern and reports failure as an error, so the expressions it returns hold a
 * compiled pattern. Each count converts the UTF-8 text to UTF-16 and creates its own matcher,
 * leaving the shared pattern unchanged. The selectors lead to the same C++ functions, where a
 * missing range object means the whole text.
 */
#include "Platform/Foundation/RegularExpression.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <fmt/format.h>

#include "Platform/Foundation/FileReading.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

namespace ns {

// Keeps ICU's types out of the header, which only declares this struct.
struct RegularExpression::Compiled {
  std::unique_ptr<icu::RegexPattern> pattern;
};

namespace {

constexpr std::int64_t FormattingError = 2048;

// The platform's option bits differ from ICU's and are translated one by one. Bits without a
// counterpart here have no effect on matching, though options() still returns them.
std::uint32_t icuFlags(std::uint64_t options) {
  std::uint32_t flags = 0;
  if (options & RegularExpressionCaseInsensitive) flags |= UREGEX_CASE_INSENSITIVE;
  if (options & RegularExpressionAllowCommentsAndWhitespace) flags |= UREGEX_COMMENTS;
  if (options & RegularExpressionIgnoreMetacharacters) flags |= UREGEX_LITERAL;
  if (options & RegularExpressionDotMatchesLineSeparators) flags |= UREGEX_DOTALL;
  if (options & RegularExpressionAnchorsMatchLines) flags |= UREGEX_MULTILINE;
  if (options & RegularExpressionUseUnixLineSeparators) flags |= UREGEX_UNIX_LINES;
  if (options & RegularExpressionUseUnicodeWordBoundaries) flags |= UREGEX_UWORD;
  return flags;
}

Range rangeOf(const objc::Ref<RangeValue>& range, std::string_view text) {
  if (range) return range->range();
  // The length is in UTF-16 units, so the text has to be converted to be measured: U+1F600 is four
  // bytes but two units.
  return Range{0, static_cast<std::size_t>(icu::UnicodeString::fromUTF8(text).length())};
}

}  // namespace

OBJC_CLASS(RegularExpression, "NSRegularExpression", .alloc = objc::allocatorOf<RegularExpression>(),
           .instanceMethods =
               {
                   objc::unavailableInit(),
                   {"initWithPattern:options:error:",
                    [](const RegularExpression&, const std::string& pattern, std::uint64_t options) {
                      return RegularExpression::make(pattern, options);
                    }},
                   {"pattern", &RegularExpression::pattern},
                   {"options", &RegularExpression::options},
                   {"numberOfMatchesInString:options:range:",
                    [](const RegularExpression& self, const std::string& text, std::uint64_t options,
                       const objc::Ref<RangeValue>& range) {
                      return self.numberOfMatches(text, options, rangeOf(range, text));
                    }},
               },
           .classMethods = {
               {"regularExpressionWithPattern:options:error:",
                [](const std::string& pattern, std::uint64_t options) { return RegularExpression::make(pattern, options); }},
           });

RegularExpression::RegularExpression() = default;
// Defined here because destroying compiled_ needs the complete Compiled type.
RegularExpression::~RegularExpression() = default;

Result<objc::Ref<RegularExpression>> RegularExpression::make(const std::string& pattern, std::uint64_t options) {
  UErrorCode status = U_ZERO_ERROR;
  UParseError where{};
  std::unique_ptr<icu::RegexPattern> compiled(
      icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(pattern), icuFlags(options), where, status));
  if (U_FAILURE(status) || !compiled)
    return failure(Error::make(CocoaErrorDomain, FormattingError,
                               {{LocalizedDescriptionKey, fmt::format("The value \u201c{}\u201d is invalid.", pattern)},
                                {"NSInvalidValue", pattern}}));
  // The object is created only after compilation succeeded, so a half-built expression is never
  // returned.
  auto expression = std::make_shared<RegularExpression>();
  expression->pattern_ = pattern;
  expression->options_ = options;
  expression->compiled_ = std::make_unique<const Compiled>(Compiled{std::move(compiled)});
  return expression;
}

std::size_t RegularExpression::numberOfMatches(std::string_view text) const {
  return numberOfMatches(text, 0, rangeOf(nullptr, text));
}

std::size_t RegularExpression::numberOfMatches(std::string_view text, std::uint64_t matchingOptions, Range range) const {
  // Bytes that are not UTF-8 read as replacement characters, so every text can be searched.
  const icu::UnicodeString units = icu::UnicodeString::fromUTF8(text);
  const auto length = static_cast<std::size_t>(units.length());
  // Written as a subtraction because location + length could wrap around. With 4 units, location 3
  // and length 2, the test is 2 > 1 and raises. Passing it also ensures that the casts to 32 bits
  // below lose nothing, as length itself came from one.
  if (range.location > length || range.length > length - range.location)
    throw Exception("NSRangeException", fmt::format("Range {{{}, {}}} out of bounds; string length {}", range.location,
                                                    range.length, length));
  UErrorCode status = U_ZERO_ERROR;
  // The matcher refers to units without copying it, so units must outlive it.
  std::unique_ptr<icu::RegexMatcher> matcher(compiled_->pattern->matcher(units, status));
  if (U_FAILURE(status) || !matcher) return 0;
  const auto start = static_cast<std::int32_t>(range.location);
  const auto end = static_cast<std::int32_t>(range.location + range.length);
  matcher->region(start, end, status);
  matcher->useTransparentBounds((matchingOptions & MatchingWithTransparentBounds) != 0);
  // Anchoring bounds let ^ and $ match at the ends of the region. The option turns them off, hence
  // the inverted test; transparent bounds above let lookaround see text outside the region.
  matcher->useAnchoringBounds((matchingOptions & MatchingWithoutAnchoringBounds) == 0);
  std::size_t count = 0;
  // Anchored counting stops at the first gap. For the pattern "a", the text "aab" gives 2, while
  // "aba" gives 1, because the second match starts at 2 where 1 was expected.
  std::int32_t expected = start;
  // The status is tested again after find(), since a search can fail midway; the matches counted
  // until then are returned.
  while (U_SUCCESS(status) && matcher->find(status) && U_SUCCESS(status)) {
    // Anchored: each match must begin where the previous one ended.
    if ((matchingOptions & MatchingAnchored) && matcher->start(status) != expected) break;
    expected = matcher->end(status);
    ++count;
  }
  return count;
}

}  // namespace ns
