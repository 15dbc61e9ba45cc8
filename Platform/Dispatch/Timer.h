#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

#include "Platform/ObjC/Object.h"
#include "Platform/ObjC/Selector.h"

namespace ns {

class Timer;
using TimerRef = std::shared_ptr<Timer>;

// A timer that fires on the run loop it was added to: a block, or a selector sent to a target with
// the timer as its argument. The timer holds its target until it is invalidated; a timer that does
// not repeat invalidates itself after firing.
class Timer : public objc::Object {
 public:
  using Clock = std::chrono::steady_clock;

  static TimerRef make(double interval, bool repeats, std::function<void(const TimerRef&)> block);
  static TimerRef make(double interval, objc::Value target, objc::Selector selector, objc::Value userInfo, bool repeats);
  // Made and added to the current run loop in the default mode.
  static TimerRef scheduled(double interval, bool repeats, std::function<void(const TimerRef&)> block);
  static TimerRef scheduled(double interval, objc::Value target, objc::Selector selector, objc::Value userInfo,
                            bool repeats);

  Timer(double interval, bool repeats);
  OBJC_OBJECT

  double timeInterval() const { return interval_; }
  bool repeats() const { return repeats_; }
  objc::Value userInfo() const;
  bool isValid() const;
  void invalidate();
  // Fires now, whatever the fire date; a timer that does not repeat is invalidated afterwards.
  void fire();
  Clock::time_point fireDate() const;

  // The run loop's part: fires when due and moves the fire date on past now.
  void fireIfDue(Clock::time_point now);

 private:
  const double interval_;
  const bool repeats_;
  mutable std::mutex mutex_;
  bool valid_ = true;
  Clock::time_point fireDate_;
  std::function<void(const TimerRef&)> block_;
  objc::Value target_;
  std::string selector_;
  objc::Value userInfo_;
};

}  // namespace ns
