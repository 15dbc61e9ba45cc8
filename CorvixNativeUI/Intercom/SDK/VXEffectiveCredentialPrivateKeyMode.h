#pragma once

#include <cstdint>
#include <optional>

// How a chosen credential carries its private key; what each value stands for is the managed
// program's business. Crosses the runtime interface as its signed integer.
enum class VXEffectiveCredentialPrivateKeyMode : std::int64_t {
  mode0 = 0,
  mode1 = 1,
};

// The mode of that number; nothing but 0 and 1 is one.
constexpr std::optional<VXEffectiveCredentialPrivateKeyMode> makeVXEffectiveCredentialPrivateKeyMode(std::int64_t rawValue) {
  if (rawValue != 0 && rawValue != 1) return std::nullopt;
  return static_cast<VXEffectiveCredentialPrivateKeyMode>(rawValue);
}

constexpr std::int64_t rawValue(VXEffectiveCredentialPrivateKeyMode mode) { return static_cast<std::int64_t>(mode); }
