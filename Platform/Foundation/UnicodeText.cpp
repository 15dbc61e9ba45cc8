/*
 * Gives UTF-8 text the string behaviour of the platform, mostly through ICU. Equality, hashing and
 * case-insensitive search bring text to normalisation form C first, so that different spellings of
 * one character agree. ASCII text skips that work, since it is already in that form. Length and
 * grapheme clusters work on the bytes of the original text, without a converted copy.
 */
#include "Platform/Foundation/UnicodeText.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <functional>
#include <limits>
#include <memory>

#include "Platform/Base/Fatal.h"

namespace ns::text {
namespace {

const icu::Normalizer2& nfcNormalizer() {
  // Looked up once; ICU owns the instance, so it is never deleted here.
  static const icu::Normalizer2* normalizer = [] {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* n = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) fatal("ICU has no NFC normaliser");
    return n;
  }();
  return *normalizer;
}

bool isNFC(const icu::UnicodeString& text) {
  UErrorCode status = U_ZERO_ERROR;
  // A failed check counts as not normalised, which sends the caller on to normalise.
  return nfcNormalizer().isNormalized(text, status) && U_SUCCESS(status);
}

icu::UnicodeString toUnicode(std::string_view text) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

bool isASCII(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

std::string nfc(std::string_view text) {
  // ICU's strings stop at 2^31 - 1 units: longer texts are kept as they are.
  if (isASCII(text) || text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    return std::string(text);
  const icu::UnicodeString source = toUnicode(text);
  if (isNFC(source)) return std::string(text);
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeString normalized = nfcNormalizer().normalize(source, status);
  if (U_FAILURE(status)) return std::string(text);
  std::string result;
  normalized.toUTF8String(result);
  return result;
}

bool canonicallyEqual(std::string_view a, std::string_view b) {
  if (a == b) return true;
  // Two ASCII texts that differ in bytes cannot be canonically equivalent, so normalising is
  // spared.
  if (isASCII(a) && isASCII(b)) return false;
  return nfc(a) == nfc(b);
}

std::uint64_t canonicalHash(std::string_view text) {
  if (isASCII(text)) return std::hash<std::string_view>{}(text);
  // Both branches must hash alike, because non-ASCII text can normalise to ASCII: U+212A, the
  // Kelvin sign, becomes "K". The standard guarantees equal hashes for a string and a view of the
  // same text.
  return std::hash<std::string>{}(nfc(text));
}

// Counted on the bytes, not through ICU's strings, whose lengths stop at 2^31; an ill-formed
// sequence counts as the one U+FFFD it reads as.
std::size_t utf16Length(std::string_view text) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int64_t>(text.size());
  std::size_t units = 0;
  for (std::int64_t i = 0; i < length;) {
    if (s[i] < 0x80) {
      ++i;
      ++units;
      continue;
    }
    UChar32 c = 0;
    // Moves i past the sequence and makes c negative when it is ill-formed, so that counts as one
    // unit. U+1F600 lies above 0xffff and counts as two.
    U8_NEXT(s, i, length, c);
    units += c > 0xffff ? 2 : 1;
  }
  return units;
}

std::vector<std::string_view> graphemeClusters(std::string_view text) {
  std::vector<std::string_view> clusters;
  if (text.empty()) return clusters;
  UErrorCode status = U_ZERO_ERROR;
  // Reads the UTF-8 in place, so the iterator's positions are byte offsets and can cut the
  // original text directly. The views returned are valid only while that text lives.
  std::unique_ptr<UText, decltype(&utext_close)> utext(
      utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status), &utext_close);
  std::unique_ptr<icu::BreakIterator> breaks(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  // One check covers both calls above, as ICU functions do nothing once the status holds a
  // failure.
  if (U_FAILURE(status)) fatal("ICU has no character break iterator");
  breaks->setText(utext.get(), status);
  int32_t start = breaks->first();
  for (int32_t end = breaks->next(); end != icu::BreakIterator::DONE; start = end, end = breaks->next())
    clusters.push_back(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
  return clusters;
}

namespace {

// Turkish and Azeri fold the dotted and dotless i their own way.
icu::UnicodeString folded(std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  // Composing first lets both spellings of é fold alike; if it fails, the text is folded as it
  // stands.
  icu::UnicodeString normalised = nfcNormalizer().normalize(toUnicode(text), status);
  if (U_FAILURE(status)) normalised = toUnicode(text);
  const std::string_view language = icu::Locale::getDefault().getLanguage();
  const bool turkic = language == "tr" || language == "az";
  normalised.foldCase(turkic ? U_FOLD_CASE_EXCLUDE_SPECIAL_I : U_FOLD_CASE_DEFAULT);
  return normalised;
}

}  // namespace

bool localizedCaseInsensitiveContains(std::string_view text, std::string_view other) {
  if (other.empty()) return false;
  return folded(text).indexOf(folded(other)) >= 0;
}

}  // namespace ns::text
