#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Base/Data.h"

namespace ns {

// The platform's string-encoding numbers (NSStringEncoding); encodings beyond the named ones are
// the platform's Core Foundation numbers with the high bit set.
using StringEncoding = std::uint64_t;

inline constexpr StringEncoding ASCIIStringEncoding = 1;
inline constexpr StringEncoding UTF8StringEncoding = 4;
inline constexpr StringEncoding ISOLatin1StringEncoding = 5;
inline constexpr StringEncoding UnicodeStringEncoding = 10;
inline constexpr StringEncoding WindowsCP1252StringEncoding = 12;
inline constexpr StringEncoding MacOSRomanStringEncoding = 30;
inline constexpr StringEncoding UTF16BigEndianStringEncoding = 0x90000100;
inline constexpr StringEncoding UTF16LittleEndianStringEncoding = 0x94000100;

// The encodings this machine can convert to, in the platform's order.
const std::vector<StringEncoding>& availableStringEncodings();

// The display name of an encoding ("Unicode (UTF-8)"); empty for an unknown number.
std::string localizedNameOfStringEncoding(StringEncoding encoding);

// The UTF-8 text in the encoding, converted through ICU. Nothing when the encoding is unknown, the
// text is not valid UTF-8, or a character has no form in the encoding (no lossy conversion).
// The byte-order-neutral Unicode encodings start with a byte-order mark, as the platform writes them.
std::optional<Data> encodeString(std::string_view text, StringEncoding encoding);

// The bytes read as text in the encoding, as UTF-8. Nothing when the encoding is unknown or a byte
// sequence is not valid in it (no substitution). A leading byte-order mark is not part of the text;
// the byte-order-neutral Unicode encodings take their byte order from it (big-endian without one).
std::optional<std::string> decodeString(std::span<const std::uint8_t> bytes, StringEncoding encoding);

}  // namespace ns
