#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// The colours of the colour row: "None" and seven system colours, crossing as plain integers.
enum class VXColorPickerMenuItemColor : std::int64_t { none = 0, red, orange, yellow, green, blue, purple, gray };

inline constexpr std::array<VXColorPickerMenuItemColor, 8> VXColorPickerMenuItemColorAllCases{
    VXColorPickerMenuItemColor::none,  VXColorPickerMenuItemColor::red,    VXColorPickerMenuItemColor::orange,
    VXColorPickerMenuItemColor::yellow, VXColorPickerMenuItemColor::green, VXColorPickerMenuItemColor::blue,
    VXColorPickerMenuItemColor::purple, VXColorPickerMenuItemColor::gray};

// The colour of a raw value 0 to 7; nothing for any other.
std::optional<VXColorPickerMenuItemColor> VXColorPickerMenuItemColorFromRawValue(std::int64_t rawValue);
// "None", "Red", …, "Gray".
std::string VXColorPickerMenuItemColorDescription(VXColorPickerMenuItemColor color);
