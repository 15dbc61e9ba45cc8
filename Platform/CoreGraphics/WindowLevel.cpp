/*
 * Maps window level keys to fixed levels, with the extremes derived from the limits of a 32-bit
 * integer. The raw overload checks the range and then uses the typed one.
 */
#include "Platform/CoreGraphics/WindowLevel.h"

#include <limits>

namespace ns {
namespace {

constexpr std::int32_t reservedLevels = 16;
constexpr std::int32_t baseLevel = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t minimumLevel = baseLevel + 1;
// This is -2147483627, near the bottom of the range; desktop icons sit 20 above it, at
// -2147483607.
constexpr std::int32_t desktopLevel = minimumLevel + 20;
// This is 2147483631; the cursor level is one below it.
constexpr std::int32_t maximumLevel = std::numeric_limits<std::int32_t>::max() - reservedLevels;

}  // namespace

std::int32_t CGWindowLevelForKey(CGWindowLevelKey key) {
  // Levels don't follow the order of the keys: key 9, status, gives 25, while key 10, modalPanel,
  // gives 8.
  switch (key) {
    case CGWindowLevelKey::base: return baseLevel;
    case CGWindowLevelKey::minimum: return minimumLevel;
    case CGWindowLevelKey::desktop: return desktopLevel;
    case CGWindowLevelKey::backstopMenu: return -20;
    case CGWindowLevelKey::normal: return 0;
    case CGWindowLevelKey::floating: return 3;
    case CGWindowLevelKey::tornOffMenu: return 3;
    case CGWindowLevelKey::dock: return 20;
    case CGWindowLevelKey::mainMenu: return 24;
    case CGWindowLevelKey::status: return 25;
    case CGWindowLevelKey::modalPanel: return 8;
    case CGWindowLevelKey::popUpMenu: return 101;
    case CGWindowLevelKey::dragging: return 500;
    case CGWindowLevelKey::screenSaver: return 1000;
    case CGWindowLevelKey::maximum: return maximumLevel;
    case CGWindowLevelKey::overlay: return 102;
    case CGWindowLevelKey::help: return 200;
    case CGWindowLevelKey::utility: return 19;
    case CGWindowLevelKey::desktopIcon: return desktopLevel + 20;
    case CGWindowLevelKey::cursor: return maximumLevel - 1;
    case CGWindowLevelKey::assistiveTechHigh: return 1500;
  }
  return 0;
}

std::int32_t CGWindowLevelForKey(std::int32_t rawKey) {
  // The keys run from 0 to 20 without gaps, so two comparisons are enough. A key added after
  // assistiveTechHigh needs this bound moved.
  if (rawKey < 0 || rawKey > static_cast<std::int32_t>(CGWindowLevelKey::assistiveTechHigh)) return 0;
  return CGWindowLevelForKey(static_cast<CGWindowLevelKey>(rawKey));
}

}  // namespace ns
