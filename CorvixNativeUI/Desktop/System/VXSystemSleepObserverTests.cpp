/*
 * Tests the sleep observer together with the screen lock observer, from posted notifications up to
 * signals on a private message bus. Foreign objects act as listeners and delegates and write each
 * call into one shared list, so a single comparison checks both what was called and in which
 * order. The last test repeats the path through the C bridge. The login session monitor is shared
 * by the whole process, so the fixture stops it after each test.
 */
#include "CorvixNativeUI/Desktop/System/VXSystemSleepObserver.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/Desktop/System/VXScreenLockObserver.h"
#include "Platform/AppKit/LoginSessionMonitor.h"
#include "Platform/AppKit/Workspace.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/DistributedNotificationCenter.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"
#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/PrivateBus.h"

namespace {

using Calls = std::vector<std::string>;

// An object of the managed program that records "<tag> <selector>" for each call.
objc::Ref<objc::ForeignObject> recorder(const char* protocol, Calls& calls, std::string tag) {
  // The list is captured by reference and must outlive the object; the tag is copied into the
  // closure.
  return objc::ForeignObject::make({protocol}, [&calls, tag](objc::Selector selector, std::span<const objc::Value>) {
    calls.push_back(tag + " " + selector.name());
    return objc::Value();
  });
}

void postSleep(const char* name) { ns::Workspace::sharedWorkspace()->notificationCenter()->post(name); }

class VXSystemSleepObserverTests : public ::testing::Test {
 protected:
  // Creating a sleep observer starts this monitor, and it would otherwise run on into the next
  // test.
  void TearDown() override { ns::LoginSessionMonitor::shared().stop(); }
  Calls calls_;
};

TEST_F(VXSystemSleepObserverTests, ListenersAreToldInTheOrderOfTheirFirstAddition) {
  const auto observer = VXSystemSleepObserver::make();
  const objc::Value o(observer);
  postSleep(ns::Workspace::willSleepNotification);  // nobody listens yet

  const auto a = recorder("VXSystemSleepObserverListener", calls_, "a");
  const auto b = recorder("VXSystemSleepObserverListener", calls_, "b");
  auto c = recorder("VXSystemSleepObserverListener", calls_, "c");
  // The second a neither adds an entry nor moves the first, so the order stays a, b, c.
  for (const auto& listener : {a, b, a, c}) objc::send(o, "addListener:", objc::Value(listener));
  postSleep(ns::Workspace::willSleepNotification);
  EXPECT_EQ(calls_, (Calls{"a systemWillSleep", "b systemWillSleep", "c systemWillSleep"}));

  calls_.clear();
  objc::send(o, "removeListener:", objc::Value(a));
  // Removing and adding again does move a to the end: a, b, c becomes b, c, a.
  objc::send(o, "addListener:", objc::Value(a));
  // Drops the last strong reference, which takes c out without a removeListener: call and leaves
  // b, a.
  c.reset();
  postSleep(ns::Workspace::didWakeNotification);
  EXPECT_EQ(calls_, (Calls{"b systemDidWake", "a systemDidWake"}));
}

TEST_F(VXSystemSleepObserverTests, TheLoginManagersSignalsReachTheListeners) {
  PrivateBus bus;
  CORVIX_REQUIRE_PRIVATE_BUS(bus);
  FakeBusService logind(bus.address(), "org.freedesktop.login1", "/org/freedesktop/login1",
                        "<interface name='org.freedesktop.login1.Manager'><method name='GetSessionByPID'>"
                        "<arg type='u' direction='in'/><arg type='o' direction='out'/></method></interface>",
                        [](const std::string&, GVariant*) -> GVariant* {
                          // Each session lookup gets this path, the same one that Lock and Unlock
                          // are emitted from below.
                          return g_variant_new("(o)", "/org/freedesktop/login1/session/c1");
                        });
  ASSERT_TRUE(logind.ready());
  const auto sleeper = VXSystemSleepObserver::make();
  const auto firstLock = VXScreenLockObserver::make();
  const auto secondLock = VXScreenLockObserver::make();
  // Points the monitor at the private bus, so the fake login manager is the one it hears.
  ns::LoginSessionMonitor::shared().watch(bus.address());
  // Lock and Unlock come from the session's own path, so nothing is emitted before the monitor
  // knows the session.
  ASSERT_TRUE(ns::RunLoop::main().runUntil([] { return ns::LoginSessionMonitor::shared().hasSession(); },
                                           std::chrono::seconds(10)));
  const auto listener = recorder("VXSystemSleepObserverListener", calls_, "sleep");
  const auto first = recorder("VXScreenLockObserverDelegate", calls_, "first");
  const auto second = recorder("VXScreenLockObserverDelegate", calls_, "second");
  // Sending self and asking for the listener type turns the foreign object into the typed
  // reference that the C++ method takes.
  sleeper->addListener(objc::send<objc::Ref<VXSystemSleepObserverListener>>(objc::Value(listener), "self"));
  objc::send(objc::Value(firstLock), "setDelegate:", objc::Value(first));
  objc::send(objc::Value(secondLock), "setDelegate:", objc::Value(second));

  // The same signal from a peer that does not own the login manager's name must be ignored; if it
  // counted, systemWillSleep would be recorded twice.
  FakeBusService::emitAsAnotherPeer(bus.address(), "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                                    "PrepareForSleep", g_variant_new("(b)", TRUE));
  logind.emit("/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep", g_variant_new("(b)", TRUE));
  logind.emit("/org/freedesktop/login1/session/c1", "org.freedesktop.login1.Session", "Lock", nullptr);
  logind.emit("/org/freedesktop/login1/session/c1", "org.freedesktop.login1.Session", "Unlock", nullptr);
  // The same signal carries both events: TRUE before sleep, FALSE after waking.
  logind.emit("/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep", g_variant_new("(b)", FALSE));
  // Six calls are due: one sleep, two locks, two unlocks and one wake.
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return calls_.size() >= 6; }, std::chrono::seconds(10)));
  EXPECT_EQ(calls_, (Calls{"sleep systemWillSleep", "first screenDidLock", "second screenDidLock",
                           "first screenDidUnlock", "second screenDidUnlock", "sleep systemDidWake"}));
}

TEST_F(VXSystemSleepObserverTests, ALockObserverWithoutADelegateDoesNothing) {
  const auto observer = VXScreenLockObserver::make();
  const auto& center = ns::DistributedNotificationCenter::defaultCenter();
  // Posted before a delegate is set, so it must leave no record.
  center->post(VXScreenLockObserver::screenIsLocked);
  {
    // The delegate lives just for this block, so of the three posts the middle one alone is
    // recorded.
    const auto gone = recorder("VXScreenLockObserverDelegate", calls_, "gone");
    observer->setDelegate(objc::send<objc::Ref<VXScreenLockObserverDelegate>>(objc::Value(gone), "self"));
    center->post(VXScreenLockObserver::screenIsUnlocked);
  }
  center->post(VXScreenLockObserver::screenIsLocked);
  EXPECT_EQ(calls_, Calls{"gone screenDidUnlock"});
  // The observer does not keep its delegate alive, and the property reads nil once the delegate is
  // gone.
  EXPECT_TRUE(objc::send(objc::Value(observer), "delegate").isNil());
}

// The managed program's view: every class and protocol by name, listeners made with vx_foreign_object.
vx_value* recordFromC(void* context, const char* selector, vx_value* const*, size_t) {
  // The context is the list given to vx_foreign_object; selectors are recorded without a tag here.
  static_cast<Calls*>(context)->push_back(selector);
  return nullptr;
}

TEST_F(VXSystemSleepObserverTests, TheManagedProgramReachesEverythingThroughTheBridge) {
  for (const char* name : {"VXSystemSleepObserver", "VXScreenLockObserver", "VXSystemInformation",
                           "VXSystemPreferences", "VXSerialPort", "VXUIThemeManager", "VXAppAnalyticsManager"}) {
    vx_value* cls = vx_class(name);
    EXPECT_EQ(vx_kind_of(cls), VX_CLASS) << name;
    vx_release(cls);
  }
  for (const char* name : {"VXSystemSleepObserverListener", "VXScreenLockObserverDelegate", "VXUIThemeManagerListener",
                           "VXAppAnalytics"})
    EXPECT_TRUE(vx_protocol_exists(name)) << name;

  vx_value* cls = vx_class("VXSystemSleepObserver");
  // Sending new runs the registered init, so this observer is subscribed without a call to make.
  vx_value* observer = vx_send(cls, "new", nullptr, 0, nullptr);
  const char* protocols[] = {"VXSystemSleepObserverListener"};
  vx_value* listener = vx_foreign_object(protocols, 1, recordFromC, &calls_);
  // The result of a send belongs to the caller and is released even when the method returns
  // nothing.
  vx_release(vx_send(observer, "addListener:", &listener, 1, nullptr));
  postSleep(ns::Workspace::willSleepNotification);
  EXPECT_EQ(calls_, Calls{"systemWillSleep"});

  vx_value* lockClass = vx_class("VXScreenLockObserver");
  vx_value* lock = vx_send(lockClass, "new", nullptr, 0, nullptr);
  const char* delegateProtocols[] = {"VXScreenLockObserverDelegate"};
  vx_value* delegate = vx_foreign_object(delegateProtocols, 1, recordFromC, &calls_);
  vx_release(vx_send(lock, "setDelegate:", &delegate, 1, nullptr));
  ns::DistributedNotificationCenter::defaultCenter()->post(VXScreenLockObserver::screenIsLocked);
  EXPECT_EQ(calls_, (Calls{"systemWillSleep", "screenDidLock"}));
  // Released last because the centre holds the observer weakly and the listener list holds the
  // listener weakly; an earlier release would silence them.
  for (vx_value* value : {cls, observer, listener, lockClass, lock, delegate}) vx_release(value);
}

}  // namespace
