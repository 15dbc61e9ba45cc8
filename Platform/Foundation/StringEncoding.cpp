/*
 * Converts text between UTF-8 and a numbered encoding through ICU, driven by one table that pairs
 * each number with a converter name, a display name and a byte-order-mark flag. Both directions go
 * through UTF-16, the form ICU converters read and write: encodeString goes from UTF-8 to UTF-16
 * to the target bytes, and decodeString runs the other way. A number missing from the table,
 * malformed input or a failing ICU call yields no value. Each conversion opens its own converter;
 * the only state kept between calls is the list of available encodings.
 */
#include "Platform/Foundation/StringEncoding.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace ns {

namespace {

struct EncodingInfo {
  StringEncoding number;
  const char* converter;  // ICU converter name
  const char* name;
  // True for the encodings that do not fix a byte order: encodeString puts a mark in front, and
  // decodeString picks a converter that reads the order from the mark.
  bool byteOrderMark;
};

// Sets the high bit on a Core Foundation number, so 0x020F becomes 0x8000020F.
constexpr StringEncoding coreFoundation(std::uint32_t cfEncoding) { return 0x80000000u | cfEncoding; }

// Two rows may share a converter and differ in the mark, as the UTF-16LE rows do, so a row is
// identified by its number and not by its converter name. Row order is also the order
// availableStringEncodings reports.
constexpr EncodingInfo encodings[] = {
    {ASCIIStringEncoding, "US-ASCII", "Western (ASCII)", false},
    {3, "EUC-JP", "Japanese (EUC)", false},
    {UTF8StringEncoding, "UTF-8", "Unicode (UTF-8)", false},
    {ISOLatin1StringEncoding, "ISO-8859-1", "Western (ISO Latin 1)", false},
    {8, "Shift_JIS", "Japanese (Shift JIS)", false},
    {9, "ISO-8859-2", "Central European (ISO Latin 2)", false},
    {UnicodeStringEncoding, "UTF-16LE", "Unicode (UTF-16)", true},
    {11, "windows-1251", "Cyrillic (Windows)", false},
    {WindowsCP1252StringEncoding, "windows-1252", "Western (Windows Latin 1)", false},
    {13, "windows-1253", "Greek (Windows)", false},
    {14, "windows-1254", "Turkish (Windows Latin 5)", false},
    {15, "windows-1250", "Central European (Windows Latin 2)", false},
    {21, "ISO-2022-JP", "Japanese (ISO 2022-JP)", false},
    {MacOSRomanStringEncoding, "macintosh", "Western (Mac OS Roman)", false},
    {UTF16BigEndianStringEncoding, "UTF-16BE", "Unicode (UTF-16BE)", false},
    {UTF16LittleEndianStringEncoding, "UTF-16LE", "Unicode (UTF-16LE)", false},
    {0x8c000100, "UTF-32LE", "Unicode (UTF-32)", true},
    {0x98000100, "UTF-32BE", "Unicode (UTF-32BE)", false},
    {0x9c000100, "UTF-32LE", "Unicode (UTF-32LE)", false},
    {coreFoundation(0x020F), "ISO-8859-15", "Western (ISO Latin 9)", false},
    {coreFoundation(0x0205), "ISO-8859-5", "Cyrillic (ISO 8859-5)", false},
    {coreFoundation(0x0A02), "KOI8-R", "Cyrillic (KOI8-R)", false},
    {coreFoundation(0x0505), "windows-1255", "Hebrew (Windows)", false},
    {coreFoundation(0x0506), "windows-1256", "Arabic (Windows)", false},
    {coreFoundation(0x0940), "EUC-KR", "Korean (EUC)", false},
    {coreFoundation(0x0A03), "Big5", "Traditional Chinese (Big 5)", false},
    {coreFoundation(0x0632), "GB18030", "Chinese (GB 18030)", false},
};

// Points into the static table, so the result stays valid for the whole run; null for an unlisted
// number.
const EncodingInfo* infoOf(StringEncoding number) {
  const auto it = std::find_if(std::begin(encodings), std::end(encodings),
                               [number](const EncodingInfo& info) { return info.number == number; });
  return it == std::end(encodings) ? nullptr : it;
}

struct ConverterCloser {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

Converter openConverter(const char* name) {
  UErrorCode status = U_ZERO_ERROR;
  Converter converter(ucnv_open(name, &status));
  if (U_FAILURE(status)) return nullptr;
  return converter;
}

}  // namespace

const std::vector<StringEncoding>& availableStringEncodings() {
  // Built on the first call by trying to open each converter, then reused; a local static is
  // initialised once even when several threads call.
  static const std::vector<StringEncoding> available = [] {
    std::vector<StringEncoding> list;
    for (const auto& info : encodings)
      if (openConverter(info.converter)) list.push_back(info.number);
    return list;
  }();
  return available;
}

std::string localizedNameOfStringEncoding(StringEncoding encoding) {
  const EncodingInfo* info = infoOf(encoding);
  return info ? info->name : "";
}

std::optional<Data> encodeString(std::string_view text, StringEncoding encoding) {
  const EncodingInfo* info = infoOf(encoding);
  // ICU converts at most 2^31 - 1 bytes at a time.
  if (!info || text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return std::nullopt;

  UErrorCode status = U_ZERO_ERROR;
  std::int32_t units = 0;
  // With no buffer this call only measures: ICU reports the needed units together with an overflow
  // status, which is therefore not an error here. Empty text needs 0 units.
  u_strFromUTF8(nullptr, 0, &units, text.data(), static_cast<std::int32_t>(text.size()), &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return std::nullopt;
  std::u16string utf16(static_cast<std::size_t>(units), u'\0');
  // ICU functions return at once when handed a failed status, so the overflow from measuring has
  // to be cleared before the real conversion.
  status = U_ZERO_ERROR;
  u_strFromUTF8(utf16.data(), units, nullptr, text.data(), static_cast<std::int32_t>(text.size()), &status);
  if (U_FAILURE(status)) return std::nullopt;
  // Added as a code unit before conversion so that the converter writes it in its own byte order:
  // FF FE for UTF-16LE.
  if (info->byteOrderMark) utf16.insert(utf16.begin(), u'\uFEFF');

  Converter converter = openConverter(info->converter);
  if (!converter) return std::nullopt;
  status = U_ZERO_ERROR;
  // Stop at the first character the encoding cannot hold instead of writing a substitute.
  ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  if (U_FAILURE(status)) return std::nullopt;

  // An upper bound from the converter's longest character; the vector is cut to the true length
  // afterwards.
  const std::int32_t capacity = UCNV_GET_MAX_BYTES_FOR_STRING(static_cast<std::int32_t>(utf16.size()),
                                                              ucnv_getMaxCharSize(converter.get()));
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(capacity));
  status = U_ZERO_ERROR;
  const std::int32_t length = ucnv_fromUChars(converter.get(), reinterpret_cast<char*>(bytes.data()), capacity,
                                              utf16.data(), static_cast<std::int32_t>(utf16.size()), &status);
  if (U_FAILURE(status)) return std::nullopt;
  bytes.resize(static_cast<std::size_t>(length));
  return Data(std::move(bytes));
}

std::optional<std::string> decodeString(std::span<const std::uint8_t> bytes, StringEncoding encoding) {
  const EncodingInfo* info = infoOf(encoding);
  if (!info) return std::nullopt;
  const std::string_view name(info->converter);
  // The row's converter has a fixed byte order, so a marked encoding is decoded with ICU's
  // "UTF-16" or "UTF-32" instead, which read the mark and assume big-endian without one.
  const char* converterName = !info->byteOrderMark ? info->converter : name.starts_with("UTF-16") ? "UTF-16" : "UTF-32";
  Converter converter = openConverter(converterName);
  if (!converter) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  // Stop at the first byte sequence that is not valid instead of writing a substitute.
  ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  if (U_FAILURE(status)) return std::nullopt;
  const auto* source = reinterpret_cast<const char*>(bytes.data());
  const auto length = static_cast<std::int32_t>(bytes.size());
  std::u16string utf16(static_cast<std::size_t>(length) * 2 + 2, u'\0');
  status = U_ZERO_ERROR;
  const std::int32_t units = ucnv_toUChars(converter.get(), utf16.data(), static_cast<std::int32_t>(utf16.size()),
                                           source, length, &status);
  if (U_FAILURE(status)) return std::nullopt;
  utf16.resize(static_cast<std::size_t>(units));
  // A converter with a fixed byte order can pass the mark through as U+FEFF. One is dropped; a
  // second would be text.
  if (!utf16.empty() && utf16.front() == u'\uFEFF') utf16.erase(utf16.begin());
  std::int32_t size = 0;
  status = U_ZERO_ERROR;
  u_strToUTF8(nullptr, 0, &size, utf16.data(), static_cast<std::int32_t>(utf16.size()), &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return std::nullopt;
  std::string text(static_cast<std::size_t>(size), '\0');
  status = U_ZERO_ERROR;
  u_strToUTF8(text.data(), size, nullptr, utf16.data(), static_cast<std::int32_t>(utf16.size()), &status);
  if (U_FAILURE(status)) return std::nullopt;
  return text;
}

}  // namespace ns
