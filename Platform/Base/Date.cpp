/*
 * Converts between the system clock and dates through seconds since 1970 held as a double.
 */
#include "Platform/Base/Date.h"

namespace ns {

Date Date::now() { return fromTimePoint(std::chrono::system_clock::now()); }

Date Date::fromTimePoint(std::chrono::system_clock::time_point point) {
  const std::chrono::duration<double> sinceEpoch = point.time_since_epoch();
  return fromUnixTime(sinceEpoch.count());
}

std::chrono::system_clock::time_point Date::timePoint() const {
  const std::chrono::duration<double> sinceEpoch(timeIntervalSince1970());
  // The cast truncates towards zero, dropping any fraction finer than the clock's tick.
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(sinceEpoch));
}

}  // namespace ns
