/*
 * Splits a font text at its spaces and builds a font from exactly one name and one number. make()
 * does the splitting first, then has the second piece checked as a decimal, and creates the object
 * only when both steps succeed.
 */
#include "CorvixNativeUI/Import/iTerm2/VXiTerm2BookmarkFont.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "Platform/ObjC/Registration.h"

namespace {

// A decimal number as a whole: optional sign, digits, fraction, exponent. from_chars ignores the
// locale and, in this format, refuses hexadecimal.
std::optional<double> finiteDecimal(std::string_view text) {
  // from_chars takes no leading plus, so it is dropped here: "+12" reads as 12. The second test
  // keeps "+-12" from passing as -12.
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.starts_with('-')) return std::nullopt;
  }
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  // Stopping early is a refusal: "12pt" ends after 12. The last test is needed because from_chars
  // accepts "inf" and "nan".
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::vector<std::string_view> piecesBetweenSpaces(std::string_view text) {
  std::vector<std::string_view> pieces;
  for (std::size_t start = 0; start < text.size();) {
    // With no space left, find gives npos and min turns it into the end of the text.
    const std::size_t end = std::min(text.find(' ', start), text.size());
    // Neighbouring spaces leave empty stretches, which are skipped, so "Monaco  12" still gives
    // two pieces.
    if (end > start) pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

}  // namespace

VX_CLASS(VXiTerm2BookmarkFont,
         .instanceMethods = {
             objc::unavailableInit(),
             {"name", &VXiTerm2BookmarkFont::name},
             {"size", &VXiTerm2BookmarkFont::size},
             {"antiAlias", &VXiTerm2BookmarkFont::antiAlias},
         });

objc::Ref<VXiTerm2BookmarkFont> VXiTerm2BookmarkFont::make(const std::optional<std::string>& fontDescriptor,
                                                           bool antiAlias) {
  if (!fontDescriptor) return nullptr;
  const auto pieces = piecesBetweenSpaces(*fontDescriptor);
  if (pieces.size() != 2) return nullptr;
  const auto size = finiteDecimal(pieces[1]);
  if (!size) return nullptr;
  // The pieces are views into the descriptor, so the name is copied into a string of its own.
  return std::make_shared<VXiTerm2BookmarkFont>(std::string(pieces[0]), *size, antiAlias);
}
