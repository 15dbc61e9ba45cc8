#pragma once

#include <cstdint>
#include <optional>

// Which variant of a named colour applies: the one for light or for dark appearance.
enum class VXColorContext : std::uint64_t { light = 0, dark = 1 };

// 0 and 1; nothing for any other value.
inline std::optional<VXColorContext> VXColorContextFromRawValue(std::uint64_t raw) {
  if (raw > 1) return std::nullopt;
  return static_cast<VXColorContext>(raw);
}
