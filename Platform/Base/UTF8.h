#pragma once

#include <string>
#include <string_view>

// Well-formedness of the UTF-8 that every text of the runtime holds.
namespace ns::text {

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool isValidUTF8(std::string_view bytes);

// The bytes as UTF-8, each ill-formed sequence replaced by U+FFFD.
std::string replacingInvalidUTF8(std::string_view bytes);

}  // namespace ns::text
