/*
 * Runs the login session monitor against a private bus with a fake login manager and records what
 * reaches the two notification centres. A test points the shared monitor at the bus, waits until
 * it is listening where a service exists, emits signals and then runs the main loop, since the
 * notifications are posted there. Both the signals that must come through and those that must be
 * ignored are judged by the recorded list of names.
 */
#include "Platform/AppKit/LoginSessionMonitor.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Platform/AppKit/Workspace.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/DistributedNotificationCenter.h"
#include "testsupport/PrivateBus.h"

namespace ns {
namespace {

// The argument types match the monitor's call: an unsigned process id in, an object path out.
constexpr const char* managerXML =
    "<interface name='org.freedesktop.login1.Manager'><method name='GetSessionByPID'>"
    "<arg type='u' direction='in'/><arg type='o' direction='out'/></method></interface>";
// The path the fake service returns as this process's session, and so the one the monitor
// subscribes to for Lock and Unlock.
constexpr const char* sessionPath = "/org/freedesktop/login1/session/_3";

// Observes both centres for the length of a test. The monitor is a process-wide singleton, so
// every test has to leave it stopped.
class LoginSessionMonitorTests : public ::testing::Test {
 protected:
  // Both observers append to the same list, which keeps the order of notifications across the two
  // centres.
  void SetUp() override {
    for (const auto& center : {objc::Ref<NotificationCenter>(Workspace::sharedWorkspace()->notificationCenter()),
                               objc::Ref<NotificationCenter>(DistributedNotificationCenter::defaultCenter())})
      tokens_.push_back({center, center->addObserver("", {}, [this](const objc::Ref<Notification>& n) {
                           seen_.push_back(n->name());
                         })});
  }
  // The monitor stops before the observers go. They must be removed because their closures hold a
  // pointer to this fixture.
  void TearDown() override {
    LoginSessionMonitor::shared().stop();
    for (const auto& [center, token] : tokens_) center->removeObserver(objc::Value(token));
  }
  // Runs the main loop, without which the queued posts would not be delivered, for ten seconds at
  // most. Reaching more than the count also succeeds, so callers compare the whole list
  // afterwards.
  bool waitFor(std::size_t count) {
    return RunLoop::main().runUntil([&] { return seen_.size() >= count; }, std::chrono::seconds(10));
  }

  // Each token is kept with its centre because it has to be removed from the one that issued it.
  std::vector<std::pair<objc::Ref<NotificationCenter>, objc::Id>> tokens_;
  std::vector<std::string> seen_;
};

TEST_F(LoginSessionMonitorTests, TheLoginManagersSignalsBecomeNotificationsOnTheMainThread) {
  PrivateBus bus;
  CORVIX_REQUIRE_PRIVATE_BUS(bus);
  // Declared before the service, so it outlives the callback that writes to it.
  std::vector<guint32> askedFor;
  FakeBusService logind(bus.address(), "org.freedesktop.login1", "/org/freedesktop/login1", managerXML,
                        [&](const std::string& method, GVariant* parameters) -> GVariant* {
                          if (method != "GetSessionByPID") return nullptr;
                          guint32 pid = 0;
                          g_variant_get(parameters, "(u)", &pid);
                          askedFor.push_back(pid);
                          return g_variant_new("(o)", sessionPath);
                        });
  ASSERT_TRUE(logind.ready());
  LoginSessionMonitor::shared().watch(bus.address());
  // Signals are not stored for later subscribers, so nothing may be emitted until the monitor has
  // subscribed.
  ASSERT_TRUE(RunLoop::main().runUntil([] { return LoginSessionMonitor::shared().isListening(); }, std::chrono::seconds(10)));
  EXPECT_TRUE(LoginSessionMonitor::shared().hasSession());
  // Comparing the whole vector proves that the session was asked for once, and with this process's
  // own id.
  EXPECT_EQ(askedFor, std::vector<guint32>{static_cast<guint32>(::getpid())});

  // Another peer's signals, and the owner's with unexpected arguments or on another session, do not count.
  FakeBusService::emitAsAnotherPeer(bus.address(), "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                                    "PrepareForSleep", g_variant_new("(b)", TRUE));
  FakeBusService::emitAsAnotherPeer(bus.address(), sessionPath, "org.freedesktop.login1.Session", "Lock", nullptr);
  // The right sender and path but a string where a boolean belongs; the monitor's type check has
  // to drop it.
  logind.emit("/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep", g_variant_new("(s)", "x"));
  // A well-formed Lock on another session's path, to which the monitor never subscribed.
  logind.emit("/org/freedesktop/login1/session/_9", "org.freedesktop.login1.Session", "Lock", nullptr);
  logind.emit(sessionPath, "org.freedesktop.login1.Session", "Lock", g_variant_new("(b)", TRUE));

  // From here on the signals are valid: sleep, lock, unlock and wake, expected as four
  // notifications in this order.
  logind.emit("/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep", g_variant_new("(b)", TRUE));
  logind.emit(sessionPath, "org.freedesktop.login1.Session", "Lock", nullptr);
  logind.emit(sessionPath, "org.freedesktop.login1.Session", "Unlock", nullptr);
  logind.emit("/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep", g_variant_new("(b)", FALSE));
  ASSERT_TRUE(waitFor(4));
  // An ignored signal that had slipped through would show up here as an extra or misplaced name.
  EXPECT_EQ(seen_, (std::vector<std::string>{"NSWorkspaceWillSleepNotification", "com.apple.screenIsLocked",
                                             "com.apple.screenIsUnlocked", "NSWorkspaceDidWakeNotification"}));
}

TEST_F(LoginSessionMonitorTests, WithoutALoginManagerNothingIsPosted) {
  PrivateBus bus;
  CORVIX_REQUIRE_PRIVATE_BUS(bus);
  LoginSessionMonitor::shared().watch(bus.address());
  FakeBusService::emitAsAnotherPeer(bus.address(), "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                                    "PrepareForSleep", g_variant_new("(b)", TRUE));
  // Expects the wait to time out, so a passing run spends the full 300 milliseconds here. It gives
  // a wrongly accepted signal time to arrive.
  EXPECT_FALSE(RunLoop::main().runUntil([&] { return !seen_.empty(); }, std::chrono::milliseconds(300)));
  EXPECT_FALSE(LoginSessionMonitor::shared().isListening());

  // An unreachable bus: no thread left hanging, nothing posted.
  LoginSessionMonitor::shared().watch("unix:path=/nonexistent/corvix-bus");
  LoginSessionMonitor::shared().stop();
  EXPECT_TRUE(seen_.empty());
}

// The fake answers the session lookup with null, so the monitor ends up listening without a
// session.
TEST_F(LoginSessionMonitorTests, AProcessWithoutASessionStillHearsSleepAndWake) {
  PrivateBus bus;
  CORVIX_REQUIRE_PRIVATE_BUS(bus);
  FakeBusService logind(bus.address(), "org.freedesktop.login1", "/org/freedesktop/login1", managerXML,
                        [](const std::string&, GVariant*) -> GVariant* { return nullptr; });
  ASSERT_TRUE(logind.ready());
  LoginSessionMonitor::shared().watch(bus.address());
  ASSERT_TRUE(RunLoop::main().runUntil([] { return LoginSessionMonitor::shared().isListening(); }, std::chrono::seconds(10)));
  EXPECT_FALSE(LoginSessionMonitor::shared().hasSession());
  // Sent before the sleep signal, so a Lock that was wrongly heard would have a chance to appear
  // in the list compared below.
  logind.emit(sessionPath, "org.freedesktop.login1.Session", "Lock", nullptr);
  logind.emit("/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep", g_variant_new("(b)", TRUE));
  ASSERT_TRUE(waitFor(1));
  EXPECT_EQ(seen_, std::vector<std::string>{"NSWorkspaceWillSleepNotification"});
}

}  // namespace
}  // namespace ns
