#pragma once

#include <cstdint>
#include <optional>

// The three widths of a tab preview's screenshot; crosses the interface as its integer.
enum class VXTabPreviewSize : std::int64_t { small = 0, medium = 1, large = 2 };

// The size of the integer, or nothing for any other value.
std::optional<VXTabPreviewSize> VXTabPreviewSizeFromInteger(std::int64_t value);
// The screenshot width of the size in points: 190, 310 or 480.
double VXTabPreviewSizeWidth(VXTabPreviewSize size);
