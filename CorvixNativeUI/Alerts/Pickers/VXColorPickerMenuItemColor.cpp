/*
 * Checks integers against the list of cases before casting them, and looks up a case's English
 * text by its raw value, without a further range check.
 */
#include "CorvixNativeUI/Alerts/Pickers/VXColorPickerMenuItemColor.h"

std::optional<VXColorPickerMenuItemColor> VXColorPickerMenuItemColorFromRawValue(std::int64_t rawValue) {
  if (rawValue < 0 || rawValue >= std::int64_t(VXColorPickerMenuItemColorAllCases.size())) return std::nullopt;
  return static_cast<VXColorPickerMenuItemColor>(rawValue);
}

std::string VXColorPickerMenuItemColorDescription(VXColorPickerMenuItemColor color) {
  static constexpr std::array<const char*, 8> texts{"None", "Red", "Orange", "Yellow", "Green", "Blue", "Purple", "Gray"};
  return texts[std::size_t(color)];
}
