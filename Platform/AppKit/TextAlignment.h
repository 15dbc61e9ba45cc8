#pragma once

#include <cstdint>
#include <optional>

namespace ns {

// The platform's text alignments, with their raw values.
enum class TextAlignment : std::int64_t { left = 0, right = 1, center = 2, justified = 3, natural = 4 };

// The alignment of that raw value; nothing for any other number.
constexpr std::optional<TextAlignment> makeTextAlignment(std::int64_t rawValue) {
  if (rawValue < 0 || rawValue > 4) return std::nullopt;
  return static_cast<TextAlignment>(rawValue);
}

}  // namespace ns
