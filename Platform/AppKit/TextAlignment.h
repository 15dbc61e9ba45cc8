#pragma once

#include <cstdint>
#include <optional>

namespace ns {

// Where text sits on its line (NSTextAlignment), with the platform's raw values.
enum class TextAlignment : std::int64_t {
  left = 0,
  right = 1,
  center = 2,
  justified = 3,
  natural = 4,
};

// The alignment of a raw value, or nothing for one not listed.
constexpr std::optional<TextAlignment> textAlignmentFromRawValue(std::int64_t rawValue) {
  if (rawValue < 0 || rawValue > 4) return std::nullopt;
  return static_cast<TextAlignment>(rawValue);
}

}  // namespace ns
