/*
 * Keeps delayed work in a map ordered by due time and runs it against either the steady clock or a
 * virtual time. In real time each schedule call also asks the main run loop to call runDue after
 * the delay; in virtual time advance runs the work instead. One mutex guards the state, and it is
 * released before any work runs, so work may itself schedule or cancel.
 */
#include "Platform/Dispatch/Clock.h"

#include <chrono>

#include "Platform/Dispatch/RunLoop.h"

namespace ns {
namespace {

// Real time: the main loop runs the due work when the delay has passed, in any mode.
void wakeMainLoop(double delaySeconds) {
  RunLoop::main().performAfter(std::max(0.0, delaySeconds), [] { Clock::shared().runDue(); }, RunLoop::commonModes);
}

}  // namespace

Clock& Clock::shared() {
  static Clock clock;
  return clock;
}

// The caller must hold mutex_, which is not recursive; that is why the locked methods use this
// instead of now().
double Clock::nowLocked() const {
  if (virtual_) return virtualNow_;
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double Clock::now() const {
  const std::lock_guard lock(mutex_);
  return nowLocked();
}

Clock::Token Clock::schedule(double delaySeconds, std::function<void()> work) {
  const std::lock_guard lock(mutex_);
  const Token token = nextToken_++;
  // The token is the second half of the key, so work due at the same instant runs in the order it
  // was scheduled.
  scheduled_.emplace(std::pair{nowLocked() + std::max(0.0, delaySeconds), token}, std::move(work));
  if (!virtual_) wakeMainLoop(delaySeconds);
  return token;
}

void Clock::cancel(Token token) {
  const std::lock_guard lock(mutex_);
  std::erase_if(scheduled_, [&](const auto& entry) { return entry.first.second == token; });
}

void Clock::useVirtualTime(bool useVirtual) {
  const std::lock_guard lock(mutex_);
  if (useVirtual == virtual_) return;
  const double current = nowLocked();
  // Virtual time starts where real time stands.
  if (useVirtual) virtualNow_ = current;
  virtual_ = useVirtual;
  // Pending work keeps its remaining delay across the switch.
  const double next = nowLocked();
  decltype(scheduled_) moved;
  // With virtual time at 100 and real time at 5000, work due at 105 moves to 5005 and still has
  // five seconds left.
  for (auto& [key, work] : scheduled_) moved.emplace(std::pair{key.first - current + next, key.second}, std::move(work));
  scheduled_ = std::move(moved);
  if (!useVirtual && !scheduled_.empty()) wakeMainLoop(scheduled_.begin()->first.first - next);
}

bool Clock::isVirtual() const {
  const std::lock_guard lock(mutex_);
  return virtual_;
}

std::optional<std::pair<double, std::function<void()>>> Clock::takeDue(double limit) {
  const std::lock_guard lock(mutex_);
  if (scheduled_.empty() || scheduled_.begin()->first.first > limit) return std::nullopt;
  auto node = scheduled_.extract(scheduled_.begin());
  return std::pair{node.key().first, std::move(node.mapped())};
}

void Clock::advance(double seconds) {
  double target;
  {
    const std::lock_guard lock(mutex_);
    if (!virtual_) return;
    target = virtualNow_ + std::max(0.0, seconds);
  }
  // The map is looked at afresh each round. In advance(5) from 0, work due at 2 that schedules
  // more with a delay of 1 sees that run at 3, in the same call.
  while (auto due = takeDue(target)) {
    {
      const std::lock_guard lock(mutex_);
      virtualNow_ = std::max(virtualNow_, due->first);
    }
    due->second();
  }
  const std::lock_guard lock(mutex_);
  virtualNow_ = target;
}

void Clock::runDue() {
  // The limit is read once, so real-time work that falls due while this loop runs is left to its
  // own wake-up.
  const double limit = now();
  while (auto due = takeDue(limit)) due->second();
}

std::optional<double> Clock::timeUntilNext() const {
  const std::lock_guard lock(mutex_);
  if (scheduled_.empty()) return std::nullopt;
  return std::max(0.0, scheduled_.begin()->first.first - nowLocked());
}

void Clock::reset() {
  const std::lock_guard lock(mutex_);
  scheduled_.clear();
  virtual_ = false;
  virtualNow_ = 0;
}

}  // namespace ns
