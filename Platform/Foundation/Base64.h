#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Platform/Base/Data.h"

namespace ns {

// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
std::string base64Encode(const Data& data);

// Decodes standard Base64. With ignoreUnknownCharacters, characters outside the alphabet (line
// breaks, spaces) are skipped, as the platform's decoding option does; otherwise they make the text
// invalid. Padding may be left out; a text whose length cannot be Base64 gives nothing.
std::optional<Data> base64Decode(std::string_view text, bool ignoreUnknownCharacters);

}  // namespace ns
