#pragma once

#include <cstdint>
#include <optional>

// The kind of choice a colour picker holds.
enum class VXColorPickerSelectionType : std::int64_t { automatic = 0, inherit = 1, colorPaletteColor = 2, custom = 3 };

// 0 to 3; nothing for any other value.
inline std::optional<VXColorPickerSelectionType> VXColorPickerSelectionTypeFromRawValue(std::int64_t raw) {
  if (raw < 0 || raw > 3) return std::nullopt;
  return static_cast<VXColorPickerSelectionType>(raw);
}
