#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The five levels of a password-strength score, the estimator's 0 (weakest) to 4; crosses the
// runtime interface as an unsigned integer.
enum class VXPasswordStrength : std::uint64_t {
  veryWeak = 0,
  weak = 1,
  soSo = 2,
  fair = 3,
  great = 4,
};

// The level of that score; nothing above 4.
constexpr std::optional<VXPasswordStrength> makeVXPasswordStrength(std::uint64_t rawValue) {
  if (rawValue > 4) return std::nullopt;
  return static_cast<VXPasswordStrength>(rawValue);
}

constexpr std::uint64_t rawValue(VXPasswordStrength strength) { return static_cast<std::uint64_t>(strength); }

// "Very Weak", "Weak", "So-so", "Fair" or "Great".
constexpr std::string_view description(VXPasswordStrength strength) {
  switch (strength) {
    case VXPasswordStrength::veryWeak: return "Very Weak";
    case VXPasswordStrength::weak: return "Weak";
    case VXPasswordStrength::soSo: return "So-so";
    case VXPasswordStrength::fair: return "Fair";
    case VXPasswordStrength::great: return "Great";
  }
  return "";
}
