#pragma once

#include <cstdint>
#include <optional>

// How an item is deleted; crosses the runtime interface as its plain integer.
enum class VXFileManagerDeletionMode : std::int64_t {
  trash = 0,
  permanent = 1,
};

// The mode of that number; nothing for any other number.
constexpr std::optional<VXFileManagerDeletionMode> makeVXFileManagerDeletionMode(std::int64_t rawValue) {
  if (rawValue != 0 && rawValue != 1) return std::nullopt;
  return static_cast<VXFileManagerDeletionMode>(rawValue);
}
