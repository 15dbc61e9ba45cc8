#pragma once

#include <cstdint>

#include "Platform/AppKit/Alert.h"

// An alert's style, numbered as the platform's alert styles.
enum class VXAlertStyle : std::uint64_t { warning = 0, informational = 1, critical = 2 };

// The platform style of the same number.
constexpr std::uint64_t nsAlertStyle(VXAlertStyle style) { return static_cast<std::uint64_t>(style); }

// 0, 1 and 2 give the style of that number; every larger number, not a style, is informational.
constexpr VXAlertStyle vx_alertStyle(std::uint64_t platformStyle) {
  return platformStyle <= 2 ? static_cast<VXAlertStyle>(platformStyle) : VXAlertStyle::informational;
}
