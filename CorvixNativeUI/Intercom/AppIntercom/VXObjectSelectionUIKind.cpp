/*
 * Makes a VXObjectSelectionUIKind from a signed number, which is why both ends of the range are
 * checked.
 */
#include "CorvixNativeUI/Intercom/AppIntercom/VXObjectSelectionUIKind.h"

std::optional<VXObjectSelectionUIKind> makeVXObjectSelectionUIKind(std::int64_t rawValue) {
  if (rawValue < 0 || rawValue > 2) return std::nullopt;
  return static_cast<VXObjectSelectionUIKind>(rawValue);
}
