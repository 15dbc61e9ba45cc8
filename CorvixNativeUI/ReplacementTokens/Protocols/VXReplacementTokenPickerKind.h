#pragma once

#include <cstdint>
#include <optional>

// The kinds of token picker: tokens in a pop-up menu with nested submenus, or in a popover with an
// outline.
enum class VXReplacementTokenPickerKind : std::int64_t { menu = 0, popover = 1 };

// The kind of a plain integer from the bridge; nothing for any other number.
std::optional<VXReplacementTokenPickerKind> vx_replacementTokenPickerKind(std::int64_t rawValue);
