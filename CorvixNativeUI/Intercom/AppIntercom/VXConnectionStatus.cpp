/*
 * Range-checks a raw number before casting it to a VXConnectionStatus.
 */
#include "CorvixNativeUI/Intercom/AppIntercom/VXConnectionStatus.h"

std::optional<VXConnectionStatus> makeVXConnectionStatus(std::uint64_t rawValue) {
  if (rawValue > 3) return std::nullopt;
  return static_cast<VXConnectionStatus>(rawValue);
}
