/*
 * Lists the platform's text encodings and appends encoded text to files. An append first settles
 * the byte order by looking at the start of the target file, then encodes the whole text, and only
 * then passes the bytes on to be written.
 */
#include "CorvixNativeUI/Core/Extensions/StringEncodingAdditions.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <fstream>
#include <string_view>

#include "CorvixNativeUI/Core/Extensions/DataAdditions.h"
#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "Platform/Foundation/URL.h"
#include "Platform/ObjC/Registration.h"

namespace {

const objc::CategoryRegistration category{{
    .className = "NSString",
    .classMethods = {{"vx_availableStringEncodingsSortedByName:",
                      [](bool sortedByName) { return vx_availableStringEncodings(sortedByName); }}},
}};

icu::UnicodeString nameOf(ns::StringEncoding encoding) {
  return icu::UnicodeString::fromUTF8(ns::localizedNameOfStringEncoding(encoding));
}

}  // namespace

std::vector<ns::StringEncoding> vx_availableStringEncodings(bool sortedByName) {
  std::vector<ns::StringEncoding> encodings = ns::availableStringEncodings();
  if (sortedByName)
    std::ranges::stable_sort(encodings, [](ns::StringEncoding a, ns::StringEncoding b) {
      // Only a strictly smaller name sorts first, so names that differ in case alone compare equal
      // and the stable sort leaves them in the platform's order.
      return nameOf(a).caseCompare(nameOf(b), U_FOLD_CASE_DEFAULT) < 0;
    });
  return encodings;
}

namespace {

// The first value leaves the byte order open and is the one replaced when appending; the other two
// fix it.
constexpr ns::StringEncoding UTF32StringEncoding = 0x8c000100;
constexpr ns::StringEncoding UTF32BigEndianStringEncoding = 0x98000100;
constexpr ns::StringEncoding UTF32LittleEndianStringEncoding = 0x9c000100;

// A byte-order mark belongs only at the start of a file: text appended to a file that already
// holds some goes in the file's own byte order (its mark's, else little-endian), without a mark.
ns::StringEncoding encodingForAppending(const std::string& file, ns::StringEncoding encoding) {
  // Other encodings are returned without opening the file.
  if (encoding != ns::UnicodeStringEncoding && encoding != UTF32StringEncoding) return encoding;
  std::ifstream in(file, std::ios::binary);
  char start[4] = {};
  // A file shorter than four bytes also fails the read, but gcount then tells how many bytes
  // arrived. Only zero, from an absent, unreadable or empty file, keeps the encoding that writes a
  // mark.
  if (!in.read(start, sizeof start) && in.gcount() == 0) return encoding;
  const std::string_view mark(start, static_cast<std::size_t>(in.gcount()));
  if (encoding == ns::UnicodeStringEncoding)
    return mark.starts_with("\xFE\xFF") ? ns::UTF16BigEndianStringEncoding : ns::UTF16LittleEndianStringEncoding;
  // The explicit length is needed because the mark begins with zero bytes, which would end a plain
  // C string at once.
  return mark.starts_with(std::string_view("\0\0\xFE\xFF", 4)) ? UTF32BigEndianStringEncoding
                                                               : UTF32LittleEndianStringEncoding;
}

}  // namespace

ns::Result<void> vx_append(std::string_view text, const std::string& toFile, ns::StringEncoding encoding) {
  // Encoding comes before any writing, so a text that cannot be converted leaves the file as it
  // was.
  const auto data = ns::encodeString(text, encodingForAppending(toFile, encoding));
  if (!data) return ns::failure(vx_errorWithDescription("Failed to convert string to data using provided encoding"));
  return vx_append(*data, *ns::URL::fileURLWithPath(toFile));
}
