#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Base/UTF8.h"

// Helpers that give UTF-8 strings the platform's string semantics.
namespace ns::text {

// The text in Unicode normalisation form C.
std::string nfc(std::string_view text);

// Equality of the platform's strings: canonically equivalent sequences are equal.
bool canonicallyEqual(std::string_view a, std::string_view b);

// A hash that agrees with canonicallyEqual.
std::uint64_t canonicalHash(std::string_view text);

// Length in UTF-16 code units, the platform's unit of string length and ranges.
std::size_t utf16Length(std::string_view text);

// The user-perceived characters (extended grapheme clusters), as views into the text.
std::vector<std::string_view> graphemeClusters(std::string_view text);

// Whether the text contains the other under the platform's localized case-insensitive comparison:
// both in NFC, case folded by the current (ICU default) locale's rules; accents and character
// widths still count. An empty other is contained in nothing.
bool localizedCaseInsensitiveContains(std::string_view text, std::string_view other);

}  // namespace ns::text
