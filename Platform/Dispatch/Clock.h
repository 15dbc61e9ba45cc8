#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

namespace ns {

// The time source of time-driven user interface (delays before showing or hiding something).
// Work scheduled on it runs on the main loop once due. Tests switch it to virtual time, which
// moves only when advanced, so delays are checked without waiting.
class Clock {
 public:
  using Token = std::uint64_t;

  static Clock& shared();

  // Seconds on a monotonic scale.
  double now() const;
  Token schedule(double delaySeconds, std::function<void()> work);
  void cancel(Token token);

  void useVirtualTime(bool useVirtual);
  bool isVirtual() const;
  // Virtual time only: moves the time forward, running the work that falls due in time order,
  // each with the time set to when it was due.
  void advance(double seconds);
  // Runs the work that is due now; in real time the main run loop calls it when work falls due.
  void runDue();
  // Seconds until the next work is due, or nothing.
  std::optional<double> timeUntilNext() const;
  // Drops all scheduled work and returns to real time.
  void reset();

 private:
  double nowLocked() const;
  std::optional<std::pair<double, std::function<void()>>> takeDue(double limit);

  mutable std::mutex mutex_;
  bool virtual_ = false;
  double virtualNow_ = 0;
  Token nextToken_ = 1;
  std::map<std::pair<double, Token>, std::function<void()>> scheduled_;
};

}  // namespace ns
