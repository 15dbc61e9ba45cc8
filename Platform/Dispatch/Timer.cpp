/*
 * Implements timers that call a block or send a selector to a target. The make functions build a
 * timer that no loop knows yet; the scheduled ones also add it to the current run loop, whose part
 * is to call fireIfDue. That moves the fire date on and hands over to fire, which runs the
 * callback and ends a one-off timer. The mutex guards the changing state and is released before
 * callbacks run, so a block may invalidate its own timer.
 */
#include "Platform/Dispatch/Timer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "Platform/Dispatch/RunLoop.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

// Gives the registration table one plain function to point at; the address of the overloaded
// Timer::scheduled would be ambiguous there.
TimerRef scheduledWithTarget(double interval, objc::Value target, const std::string& selector, objc::Value userInfo,
                             bool repeats) {
  return Timer::scheduled(interval, std::move(target), selector, std::move(userInfo), repeats);
}

// Repeating at no interval (or one that is no number) would spin the run loop; the platform uses a
// tenth of a millisecond. A one-off timer without a delay fires on the next pass.
constexpr double shortestInterval = 0.0001;

double usableInterval(double interval, bool repeats) {
  if (interval > 0) return interval;
  return repeats || std::isnan(interval) ? shortestInterval : 0.0;
}

// The cast is explicit because a duration in double does not convert implicitly to whole clock
// ticks.
Timer::Clock::duration seconds(double value) {
  return std::chrono::duration_cast<Timer::Clock::duration>(std::chrono::duration<double>(value));
}

}  // namespace

OBJC_CLASS(Timer, "NSTimer",
         .instanceMethods = {
              {"timeInterval", &Timer::timeInterval},
              {"userInfo", &Timer::userInfo},
              {"isValid", &Timer::isValid},
              {"invalidate", &Timer::invalidate},
              {"fire", &Timer::fire},
          },
         .classMethods = {
              {"scheduledTimerWithTimeInterval:target:selector:userInfo:repeats:", scheduledWithTarget},
              {"scheduledTimerWithTimeInterval:repeats:block:",
               [](double interval, bool repeats, std::function<void(TimerRef)> block) {
                 return Timer::scheduled(interval, repeats, [block = std::move(block)](const TimerRef& timer) { block(timer); });
               }},
          });

// The fire date is computed from interval_, which is declared before it and so initialised first.
// The first firing is due one interval after construction, not after the timer joins a run loop.
Timer::Timer(double interval, bool repeats)
    : interval_(usableInterval(interval, repeats)),
      repeats_(repeats),
      fireDate_(Clock::now() + seconds(interval_)) {}

TimerRef Timer::make(double interval, bool repeats, std::function<void(const TimerRef&)> block) {
  auto timer = std::make_shared<Timer>(interval, repeats);
  // Set without the lock, as no other thread can hold the new timer yet.
  timer->block_ = std::move(block);
  return timer;
}

TimerRef Timer::make(double interval, objc::Value target, objc::Selector selector, objc::Value userInfo, bool repeats) {
  auto timer = std::make_shared<Timer>(interval, repeats);
  timer->target_ = std::move(target);
  timer->selector_ = selector.name();
  timer->userInfo_ = std::move(userInfo);
  return timer;
}

TimerRef Timer::scheduled(double interval, bool repeats, std::function<void(const TimerRef&)> block) {
  auto timer = make(interval, repeats, std::move(block));
  RunLoop::current().addTimer(timer, RunLoop::defaultMode);
  return timer;
}

TimerRef Timer::scheduled(double interval, objc::Value target, objc::Selector selector, objc::Value userInfo,
                          bool repeats) {
  auto timer = make(interval, std::move(target), selector, std::move(userInfo), repeats);
  RunLoop::current().addTimer(timer, RunLoop::defaultMode);
  return timer;
}

objc::Value Timer::userInfo() const {
  std::lock_guard lock(mutex_);
  return userInfo_;
}

bool Timer::isValid() const {
  std::lock_guard lock(mutex_);
  return valid_;
}

void Timer::invalidate() {
  // Released after the lock: the target's destructor may reach back into this timer.
  std::function<void(const TimerRef&)> block;
  objc::Value target;
  objc::Value userInfo;
  {
    std::lock_guard lock(mutex_);
    valid_ = false;
    block = std::move(block_);
    target = std::move(target_);
    userInfo = std::move(userInfo_);
    // A moved-from function or value has an unspecified state, so the members are emptied
    // explicitly. A second invalidate then just moves empty values.
    block_ = nullptr;
    target_ = objc::Value();
    userInfo_ = objc::Value();
  }
}

Timer::Clock::time_point Timer::fireDate() const {
  std::lock_guard lock(mutex_);
  return fireDate_;
}

void Timer::fire() {
  std::function<void(const TimerRef&)> block;
  objc::Value target;
  std::string selector;
  {
    std::lock_guard lock(mutex_);
    if (!valid_) return;
    // Copies keep the block and target alive through the call, even if the callback invalidates
    // this timer and clears the members.
    block = block_;
    target = target_;
    selector = selector_;
  }
  const auto timer = std::static_pointer_cast<Timer>(self());
  if (block) {
    block(timer);
  } else {
    const std::array<objc::Value, 1> arguments{objc::Value(timer)};
    objc::sendv(target, selector, arguments);
  }
  // Invalidated after the callback, so a one-off timer still reads as valid inside its own block.
  if (!repeats_) invalidate();
}

// Several missed intervals give one firing: with an interval of 0.5, a fire date of 0.5 and now at
// 1.7, the date moves to 2.0 and the callback runs once. The date moves before the callback, so a
// nested pass of the loop does not find the same date due again. The lock ends before fire, which
// takes the same non-recursive mutex.
void Timer::fireIfDue(Clock::time_point now) {
  {
    std::lock_guard lock(mutex_);
    if (!valid_ || fireDate_ > now) return;
    if (repeats_) {
      const auto step = seconds(interval_);
      while (fireDate_ <= now) fireDate_ += step;
    }
  }
  fire();
}

}  // namespace ns
