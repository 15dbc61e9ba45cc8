#pragma once

#include <chrono>
#include <compare>

namespace ns {

// A point in time, counted as the platform does: seconds since 2001-01-01 00:00:00 UTC.
class Date {
 public:
  static constexpr double referenceDateUnixTime = 978307200.0;

  constexpr Date() = default;
  constexpr explicit Date(double secondsSinceReferenceDate) : seconds_(secondsSinceReferenceDate) {}
  static Date now();
  // The platform's earliest date, 0001-01-01 00:00:00 UTC on its Julian-Gregorian calendar.
  static constexpr Date distantPast() { return Date(-63114076800.0); }
  static constexpr Date fromUnixTime(double seconds) { return Date(seconds - referenceDateUnixTime); }
  static Date fromTimePoint(std::chrono::system_clock::time_point point);

  constexpr double timeIntervalSinceReferenceDate() const { return seconds_; }
  constexpr double timeIntervalSince1970() const { return seconds_ + referenceDateUnixTime; }
  std::chrono::system_clock::time_point timePoint() const;

  friend constexpr auto operator<=>(const Date&, const Date&) = default;

 private:
  double seconds_ = 0;
};

}  // namespace ns
