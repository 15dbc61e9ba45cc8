/*
 * Exercises the port monitor against loopback listeners, with the shared clock on virtual time so
 * that the half-second connecting notice comes only when a test advances it. A recorder acts as
 * delegate and stores the status it reads at each notice, while the tests run the main run loop
 * until enough have arrived. Further attempts are made by sending timerDidFire: directly instead
 * of waiting out the interval. Before a test claims that nothing more was heard, settle drains the
 * background queue and then the main queue.
 */
#include "CorvixNativeUI/Networking/PortMonitor/VXPortMonitor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "Platform/Dispatch/Clock.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/LoopbackTCPListener.h"

// Keeps the status the monitor had each time it told its delegate.
class VXPortMonitorTestsRecorder final : public objc::Object, public VXPortMonitorDelegate {
 public:
  OBJC_OBJECT
  void portMonitorDidChangeState(const objc::Ref<VXPortMonitor>& monitor) override { heard.push_back(monitor->status()); }
  // Filled by notices on the main queue, which the tests run themselves, so it has no lock.
  std::vector<VXPortMonitorStatus> heard;
};

VX_CLASS(VXPortMonitorTestsRecorder, .protocols = {"VXPortMonitorDelegate"},
         .instanceMethods = OBJC_PROTOCOL_METHODS(VXPortMonitorDelegate, VX_PORT_MONITOR_DELEGATE_PROTOCOL));

namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Status = VXPortMonitorStatus;
constexpr auto patience = 20s;

class VXPortMonitorTests : public ::testing::Test {
 protected:
  void SetUp() override { ns::Clock::shared().useVirtualTime(true); }
  void TearDown() override {
    // A monitor's timer holds it until stop, so each one made by the fixture is stopped here,
    // including those a test already stopped.
    for (const auto& monitor : monitors) monitor->stop();
    ns::Clock::shared().reset();
  }

  // The monitor refers to its delegate weakly; the fixture's recorder member is what keeps it
  // alive.
  objc::Ref<VXPortMonitor> monitor(std::uint16_t port, double interval, bool withDelegate = true) {
    auto made = VXPortMonitor::make("127.0.0.1", port, interval);
    if (withDelegate) made->setDelegate(recorder);
    monitors.push_back(made);
    return made;
  }
  bool hear(std::size_t count) {
    return ns::RunLoop::main().runUntil([&] { return recorder->heard.size() >= count; }, patience);
  }
  // Lets every socket callback queued so far run, then every notice they queued on the main queue.
  void settle() {
    dispatch::Queue::global(dispatch::QoS::background).syncBarrier([] {});
    bool done = false;
    // The main queue runs in order, so once this marker has run, the notices queued before it have
    // run too.
    dispatch::Queue::main().async([&] { done = true; });
    ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return done; }, patience));
  }

  objc::Ref<VXPortMonitorTestsRecorder> recorder = std::make_shared<VXPortMonitorTestsRecorder>();
  std::vector<objc::Ref<VXPortMonitor>> monitors;
};

TEST_F(VXPortMonitorTests, AtALongIntervalAnAcceptingPortIsOnlyEverAvailable) {
  LoopbackTCPListener listener;
  const auto watching = monitor(listener.port(), 5);
  EXPECT_EQ(watching->status(), Status::none);
  watching->start();
  ASSERT_TRUE(hear(1));
  // Brings the delayed connecting notice due. It finds the status already available and stays
  // silent, so each attempt leaves one entry.
  ns::Clock::shared().advance(0.5);
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return watching->status() == Status::available; }, patience));
  objc::send(objc::Value(watching), "timerDidFire:", objc::Value());
  ASSERT_TRUE(hear(2));
  ns::Clock::shared().advance(0.5);
  settle();
  EXPECT_THAT(recorder->heard, ElementsAre(Status::available, Status::available));
}

TEST_F(VXPortMonitorTests, AtHalfASecondEveryAttemptIsAnnounced) {
  // The delegate reads the status when it is told, so a connecting notice may already find the
  // attempt done: what counts is one notice more per attempt.
  LoopbackTCPListener listener;
  const auto watching = monitor(listener.port(), 0.5);
  watching->start();
  // An interval of 0.5 is not above the delay, so each attempt gives two notices, one at its start
  // and one at its end: 2 after the first, 4 after the second.
  ASSERT_TRUE(hear(2));
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return watching->status() == Status::available; }, patience));
  objc::send(objc::Value(watching), "timerDidFire:", objc::Value());
  ASSERT_TRUE(hear(4));
  settle();
  EXPECT_EQ(recorder->heard.size(), 4u);
  EXPECT_EQ(recorder->heard.back(), Status::available);

  // An attempt that stays pending is announced as connecting at once.
  FullLoopbackTCPListener full;
  const auto pending = monitor(full.port(), 0.5);
  pending->start();
  // The fifth notice arrives without the clock being advanced, which shows that it was not
  // scheduled for later.
  ASSERT_TRUE(hear(5));
  EXPECT_EQ(recorder->heard.back(), Status::connecting);
}

TEST_F(VXPortMonitorTests, AClosedPortIsUnavailable) {
  const auto watching = monitor(LoopbackTCPListener::closedPort(), 5);
  watching->start();
  ASSERT_TRUE(hear(1));
  // Virtual time stands still here, so the delayed connecting notice never comes due and only the
  // outcome is heard.
  EXPECT_THAT(recorder->heard, ElementsAre(Status::unavailable));
  // Read through the runtime, the status is its raw number, and unavailable is 3.
  EXPECT_EQ(objc::send<std::uint64_t>(objc::Value(watching), "status"), 3u);
}

TEST_F(VXPortMonitorTests, APendingAttemptStaysConnectingSkipsTheTimerAndEndsSilently) {
  FullLoopbackTCPListener full;
  const auto watching = monitor(full.port(), 5);
  watching->start();
  ns::Clock::shared().advance(0.5);
  ASSERT_TRUE(hear(1));
  // The attempt is still connecting, so this firing returns early and schedules no notice. That is
  // why the second advance adds nothing to the one entry.
  objc::send(objc::Value(watching), "timerDidFire:", objc::Value());
  ns::Clock::shared().advance(0.5);
  watching->stop();
  // A repeated stop must stay silent as well. The status remains connecting because a disconnect
  // that was asked for does not change it.
  watching->stop();
  settle();
  EXPECT_THAT(recorder->heard, ElementsAre(Status::connecting));
  EXPECT_EQ(watching->status(), Status::connecting);
}

TEST_F(VXPortMonitorTests, ADelegateSetLateHearsNothingOfEarlierChanges) {
  LoopbackTCPListener listener;
  // The last argument leaves the monitor without a delegate, and notify queues nothing while there
  // is none.
  const auto watching = monitor(listener.port(), 5, false);
  watching->start();
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return watching->status() == Status::available; }, patience));
  watching->setDelegate(recorder);
  settle();
  EXPECT_THAT(recorder->heard, IsEmpty());
}

TEST_F(VXPortMonitorTests, TheStatusSetterStoresCheckedValuesWithoutTelling) {
  // The port is closed, so an attempt that was really made would be heard as unavailable; silence
  // shows that start skipped it.
  const auto watching = monitor(LoopbackTCPListener::closedPort(), 5);
  objc::send(objc::Value(watching), "setStatus:", std::uint64_t{1});
  // Connecting makes the attempts skip.
  watching->start();
  settle();
  EXPECT_THAT(recorder->heard, IsEmpty());
  // 4 is one above the highest status. The setter throws before storing, so connecting is still
  // there afterwards.
  EXPECT_THROW(objc::send(objc::Value(watching), "setStatus:", std::uint64_t{4}), ns::Exception);
  EXPECT_EQ(watching->status(), Status::connecting);
}

}  // namespace

