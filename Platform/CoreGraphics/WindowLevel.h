#pragma once

#include <cstdint>

namespace ns {

// The keys of the system's window levels, numbered as the platform numbers them.
enum class CGWindowLevelKey : std::int32_t {
  base = 0,
  minimum = 1,
  desktop = 2,
  backstopMenu = 3,
  normal = 4,
  floating = 5,
  tornOffMenu = 6,
  dock = 7,
  mainMenu = 8,
  status = 9,
  modalPanel = 10,
  popUpMenu = 11,
  dragging = 12,
  screenSaver = 13,
  maximum = 14,
  overlay = 15,
  help = 16,
  utility = 17,
  desktopIcon = 18,
  cursor = 19,
  assistiveTechHigh = 20,
};

// The window level of a key; the maximum is the largest 32-bit integer less the 16 levels the
// system keeps for itself. A raw key the platform does not number gives the normal level.
std::int32_t CGWindowLevelForKey(CGWindowLevelKey key);
std::int32_t CGWindowLevelForKey(std::int32_t rawKey);

}  // namespace ns
