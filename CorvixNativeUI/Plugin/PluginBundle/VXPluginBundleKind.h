#pragma once

#include <cstdint>
#include <optional>

// What lies at a plug-in path; crosses the runtime interface as its plain integer.
enum class VXPluginBundleKind : std::int64_t {
  unknown = 0,
  uncompressed = 1,
  zipPackage = 2,
  dmgPackage = 3,
};

// The kind of that number; nothing for any other number.
constexpr std::optional<VXPluginBundleKind> makeVXPluginBundleKind(std::int64_t rawValue) {
  if (rawValue < 0 || rawValue > 3) return std::nullopt;
  return static_cast<VXPluginBundleKind>(rawValue);
}
