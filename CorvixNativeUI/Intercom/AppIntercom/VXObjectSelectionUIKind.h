#pragma once

#include <cstdint>
#include <optional>

// Which object-selection view a question about the selection means; crosses as its integer.
enum class VXObjectSelectionUIKind : std::int64_t {
  unspecified = 0,
  dashboard = 1,
  navigationPanel = 2,
};

// The kind of that number; nothing outside 0 to 2.
std::optional<VXObjectSelectionUIKind> makeVXObjectSelectionUIKind(std::int64_t rawValue);
