#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Base/Fatal.h"

// The theme setting; crosses the runtime as a signed 32-bit integer.
enum class VXUITheme : std::int32_t {
  automatic = 0,  // follow the system appearance
  dark = 1,
  light = 2,
};

// The theme of that number; nothing for anything but 0, 1 and 2.
constexpr std::optional<VXUITheme> makeVXUITheme(std::int32_t rawValue) {
  if (rawValue < 0 || rawValue > 2) return std::nullopt;
  return static_cast<VXUITheme>(rawValue);
}

constexpr std::int32_t rawValue(VXUITheme theme) { return static_cast<std::int32_t>(theme); }

// A number forced into the type outside 0 to 2 stops the program.
inline std::string_view stringValue(VXUITheme theme) {
  switch (theme) {
    case VXUITheme::automatic: return "Automatic";
    case VXUITheme::dark: return "Dark";
    case VXUITheme::light: return "Light";
  }
  ns::fatal("VXUITheme: unexpected enum case " + std::to_string(static_cast<std::int32_t>(theme)));
}
