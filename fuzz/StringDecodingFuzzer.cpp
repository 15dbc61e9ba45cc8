// Text decoding: never aborts; strict UTF-8 gives back exactly its bytes (less a leading mark),
// every decoded text is valid UTF-8, and single-byte Latin 1 decodes anything and encodes back.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "Platform/Foundation/StringEncoding.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto utf8 = ns::decodeString(bytes, ns::UTF8StringEncoding)) {
    FUZZ_CHECK(*utf8 == text || (text.starts_with("\xEF\xBB\xBF") && *utf8 == text.substr(3)));
  }
  for (const ns::StringEncoding encoding : {ns::UnicodeStringEncoding, ns::UTF16LittleEndianStringEncoding,
                                             ns::UTF16BigEndianStringEncoding, ns::StringEncoding{0x8c000100},
                                             ns::WindowsCP1252StringEncoding, ns::StringEncoding{8}}) {
    if (const auto decoded = ns::decodeString(bytes, encoding)) {
      const auto* start = reinterpret_cast<const std::uint8_t*>(decoded->data());
      FUZZ_CHECK(ns::decodeString({start, decoded->size()}, ns::UTF8StringEncoding) == *decoded);
    }
  }
  const auto latin1 = ns::decodeString(bytes, ns::ISOLatin1StringEncoding);
  FUZZ_CHECK(latin1);
  const auto back = ns::encodeString(*latin1, ns::ISOLatin1StringEncoding);
  FUZZ_CHECK(back && std::string_view(reinterpret_cast<const char*>(back->bytes().data()), back->size()) == text);
  return 0;
}
