/*
 * Walks UTF-8 with ICU's U8_NEXT, which moves the index past one sequence and gives a negative
 * code point when that sequence is ill-formed. The check stops at the first such sequence; the
 * repair copies well-formed sequences unchanged and substitutes the others.
 */
#include "Platform/Base/UTF8.h"

#include <unicode/utf8.h>

#include <cstdint>

namespace ns::text {

bool isValidUTF8(std::string_view bytes) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const auto length = static_cast<std::int64_t>(bytes.size());
  for (std::int64_t i = 0; i < length;) {
    // ASCII bytes are complete by themselves, so they skip the decoder.
    if (s[i] < 0x80) {
      ++i;
      continue;
    }
    UChar32 c = 0;
    U8_NEXT(s, i, length, c);
    if (c < 0) return false;
  }
  return true;
}

std::string replacingInvalidUTF8(std::string_view bytes) {
  if (isValidUTF8(bytes)) return std::string(bytes);
  const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const auto length = static_cast<std::int64_t>(bytes.size());
  std::string result;
  result.reserve(bytes.size());
  for (std::int64_t i = 0; i < length;) {
    // U8_NEXT moves i, so the start is kept to copy the sequence's original bytes.
    const std::int64_t start = i;
    UChar32 c = 0;
    U8_NEXT(s, i, length, c);
    if (c < 0)
      result += "\uFFFD";
    else
      result.append(bytes.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
  }
  return result;
}

}  // namespace ns::text
