/*
 * Maps a raw integer to a picker kind case by case, so 2 or -1 gives nullopt instead of an unnamed
 * enum value.
 */
#include "CorvixNativeUI/ReplacementTokens/Protocols/VXReplacementTokenPickerKind.h"

std::optional<VXReplacementTokenPickerKind> vx_replacementTokenPickerKind(std::int64_t rawValue) {
  switch (rawValue) {
    case 0: return VXReplacementTokenPickerKind::menu;
    case 1: return VXReplacementTokenPickerKind::popover;
    default: return std::nullopt;
  }
}
