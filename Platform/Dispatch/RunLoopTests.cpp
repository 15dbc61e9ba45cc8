/*
 * Checks a run loop by giving it queued work, timers, port messages and event sources, then
 * running passes until a callback has set its flag. Most cases use the main loop, which only its
 * owning thread may run, so other threads supply the signals while the test thread runs the
 * passes. Two cases first run a pass whose limit is already reached, to clear ready work before
 * they measure a wait.
 */
#include "Platform/Dispatch/RunLoop.h"

#include <gtest/gtest.h>

#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>

#include "Platform/Dispatch/Queue.h"
#include "Platform/Dispatch/Semaphore.h"
#include "Platform/Dispatch/Thread.h"

namespace {

using namespace std::chrono_literals;
// An upper bound that makes a stuck wait fail; passing cases end as soon as their condition holds.
constexpr auto patience = 10s;

TEST(RunLoopTests, QueuedWorkRunsInItsModesOnly) {
  auto& loop = ns::RunLoop::main();
  bool inModal = false;
  bool inCommon = false;
  loop.perform([&] { inModal = true; }, {ns::RunLoop::modalPanelMode});
  loop.perform([&] { inCommon = true; });
  ASSERT_TRUE(loop.runUntil([&] { return inCommon; }, patience));
  // The modal work was queued first, yet runUntil passes only in the default mode, which the
  // common modes include, so just the second block has run.
  EXPECT_FALSE(inModal);
  loop.runMode(ns::RunLoop::modalPanelMode, ns::RunLoop::Clock::now() + patience);
  EXPECT_TRUE(inModal);
}

TEST(RunLoopTests, ARepeatingTimerFiresUntilInvalidatedAndThenLetsItsBlockGo) {
  int fired = 0;
  auto owner = std::make_shared<int>(0);
  std::weak_ptr<int> watch = owner;
  auto timer = ns::Timer::scheduled(0.001, true, [&fired, owner](const ns::TimerRef& t) {
    if (++fired == 3) t->invalidate();
  });
  // From here the timer's block holds the only strong reference, so the weak pointer expires only
  // once the loop and timer have let the block go.
  owner.reset();
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return !timer->isValid(); }, patience));
  EXPECT_EQ(fired, 3);
  EXPECT_TRUE(watch.expired());
}

TEST(RunLoopTests, ADelayedPerformRunsOnThePerformingThreadsLoopAfterTheDelay) {
  bool ran = false;
  const auto start = ns::RunLoop::Clock::now();
  ns::RunLoop::current().performAfter(0.03, [&] { ran = true; });
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return ran; }, patience));
  EXPECT_GE(ns::RunLoop::Clock::now() - start, 30ms);
}

TEST(RunLoopTests, APortMessageEndsAWaitWithADistantLimit) {
  auto& loop = ns::RunLoop::main();
  auto port = ns::Port::make();
  loop.addPort(port, ns::RunLoop::defaultMode);
  // Drain whatever the registration itself queued, so the next pass really waits.
  loop.runMode(ns::RunLoop::defaultMode, ns::RunLoop::Clock::now());
  std::atomic<bool> sent{false};
  auto sender = ns::Thread::make([&] {
    sent = port->send(1s);
  });
  sender->start();
  const auto start = ns::RunLoop::Clock::now();
  // With a limit an hour away, returning within ten seconds shows that the message ended the wait.
  EXPECT_TRUE(loop.runMode(ns::RunLoop::defaultMode, ns::RunLoop::Clock::now() + 3600s));
  EXPECT_LT(ns::RunLoop::Clock::now() - start, patience);
  // The pass can end before the sender has stored the result of send, so keep running until it
  // has; this also keeps the port and flag alive while that thread uses them.
  ASSERT_TRUE(loop.runUntil([&] { return sent.load(); }, patience));
  EXPECT_TRUE(loop.containsPort(port, ns::RunLoop::defaultMode));
  loop.removePort(port, ns::RunLoop::defaultMode);
  EXPECT_FALSE(loop.containsPort(port, ns::RunLoop::defaultMode));
}

// A descriptor-backed source: ready when its counter is written; records each dispatch.
class CounterSource final : public ns::RunLoopEventSource {
 public:
  CounterSource() : fd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
  ~CounterSource() override { ::close(fd_); }
  void signal() const {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(fd_, &one, sizeof one);
  }
  Clock::duration prepare(std::vector<pollfd>& fds) override {
    ++prepared;
    fds.push_back({.fd = fd_, .events = POLLIN, .revents = 0});
    return wait;
  }
  bool dispatch(std::span<const pollfd> fds) override {
    ++dispatched;
    // A pass that ended for another reason still calls dispatch, without POLLIN set; that counts
    // as dispatched but not handled.
    if (fds.size() != 1 || !(fds[0].revents & POLLIN)) return false;
    std::uint64_t count = 0;
    // Reading resets the eventfd to zero, so signals that pile up before a dispatch count as one
    // event, and the next poll does not report them again.
    [[maybe_unused]] const auto taken = ::read(fd_, &count, sizeof count);
    ++handled;
    if (onEvent) onEvent();
    return true;
  }

  Clock::duration wait = std::chrono::hours(1000);
  int prepared = 0, dispatched = 0, handled = 0;
  std::function<void()> onEvent;

 private:
  const int fd_;
};

TEST(RunLoopTests, AnEventSourceWakesTheLoopAndIsServedInNestedPasses) {
  auto& loop = ns::RunLoop::main();
  auto source = std::make_shared<CounterSource>();
  loop.addEventSource(source, ns::RunLoop::commonModes);
  int nestedHandled = -1;
  source->onEvent = [&] {
    // The nested dispatch calls this again with handled at 2 and returns here, which stops the
    // recursion at one level.
    if (source->handled != 1) return;
    // A second event seen only by a pass run from inside the first one's handling.
    source->signal();
    ASSERT_TRUE(loop.runUntil([&] { return source->handled == 2; }, patience));
    nestedHandled = source->handled;
  };
  auto writer = ns::Thread::make([&] { source->signal(); });
  writer->start();
  ASSERT_TRUE(loop.runUntil([&] { return source->handled >= 2; }, patience));
  EXPECT_EQ(nestedHandled, 2);
  EXPECT_EQ(source->prepared, source->dispatched);
  // A mode outside the common ones does not serve the source.
  const int before = source->prepared;
  loop.runMode("private mode", ns::RunLoop::Clock::now());
  EXPECT_EQ(source->prepared, before);
}

TEST(RunLoopTests, AnEventSourcesAllowedWaitEndsThePass) {
  auto& loop = ns::RunLoop::main();
  auto source = std::make_shared<CounterSource>();
  source->wait = 20ms;
  loop.addEventSource(source, ns::RunLoop::defaultMode);
  loop.runMode(ns::RunLoop::defaultMode, ns::RunLoop::Clock::now());
  const auto start = ns::RunLoop::Clock::now();
  // The source's 20 ms allowance beats the ten-second limit, and the pass returns true though the
  // descriptor was never signalled.
  EXPECT_TRUE(loop.runMode(ns::RunLoop::defaultMode, start + patience));
  EXPECT_LT(ns::RunLoop::Clock::now() - start, patience / 2);
  EXPECT_EQ(source->handled, 0);
}

TEST(RunLoopTests, ARemovedEventSourceIsNoLongerServed) {
  auto& loop = ns::RunLoop::main();
  auto source = std::make_shared<CounterSource>();
  loop.addEventSource(source, ns::RunLoop::commonModes);
  loop.runMode(ns::RunLoop::defaultMode, ns::RunLoop::Clock::now());
  const int before = source->prepared;
  ASSERT_GT(before, 0);
  loop.removeEventSource(source);
  loop.runMode(ns::RunLoop::defaultMode, ns::RunLoop::Clock::now());
  EXPECT_EQ(source->prepared, before);
}

TEST(RunLoopTests, PerformAndWaitRunsOnTheOwningThread) {
  std::atomic<bool> onMain{false};
  std::atomic<bool> returned{false};
  // The worker blocks in performAndWait until the main loop runs the block, so the test thread has
  // to run passes meanwhile.
  dispatch::Queue::global().async([&] {
    ns::RunLoop::main().performAndWait([&] { onMain = ns::Thread::isMainThread(); });
    returned = true;
  });
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return returned.load(); }, patience));
  EXPECT_TRUE(onMain);
  bool direct = false;
  ns::RunLoop::main().performAndWait([&] { direct = true; });
  EXPECT_TRUE(direct);
}

TEST(RunLoopTests, AnEmptyLoopOfAnotherThreadHasNothingToRun) {
  std::atomic<bool> ranEmpty{true};
  dispatch::Semaphore done;
  dispatch::Queue::global().async([&] {
    ranEmpty = ns::RunLoop::current().runMode(ns::RunLoop::defaultMode, ns::RunLoop::Clock::now() + 3600s);
    done.signal();
  });
  // A pass that waited for its one-hour limit would outlast this ten-second wait, so success shows
  // runMode returned early.
  ASSERT_EQ(done.wait(patience), 0);
  EXPECT_FALSE(ranEmpty);
}

TEST(RunLoopDeathTests, RunningAnotherThreadsLoopIsAProgrammingError) {
  // The statement runs in a child process; were the call not fatal, the child would get past the
  // wait and the expectation would fail.
  EXPECT_DEATH(
      {
        dispatch::Semaphore done;
        dispatch::Queue::global().async([&] {
          ns::RunLoop::main().runMode(ns::RunLoop::defaultMode, ns::RunLoop::Clock::now());
          done.signal();
        });
        done.wait(patience);
      },
      "does not own the run loop");
}

}  // namespace
