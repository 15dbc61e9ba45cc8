/*
 * Passes the workspace's sleep and wake notifications on to registered listeners. Setting up an
 * observer starts the login session monitor and then subscribes two selectors at the workspace's
 * centre; each selector leads to a method that walks the listener list. The shared instance and
 * the ones from make work alike, each with its own list.
 */
#include "CorvixNativeUI/Desktop/System/VXSystemSleepObserver.h"

#include "Platform/AppKit/LoginSessionMonitor.h"
#include "Platform/AppKit/Workspace.h"
#include "Platform/ObjC/Registration.h"

VX_CLASS(VXSystemSleepObserver,
         .instanceMethods =
             {
                 {"init", [](VXSystemSleepObserver& self) { self.init(); }},
                 {"addListener:", &VXSystemSleepObserver::addListener},
                 {"removeListener:", &VXSystemSleepObserver::removeListener},
                 {"systemWillSleep:", &VXSystemSleepObserver::systemWillSleep},
                 {"systemDidWake:", &VXSystemSleepObserver::systemDidWake},
             },
         .classMethods = {{"shared", &VXSystemSleepObserver::shared}});

objc::Ref<VXSystemSleepObserver> VXSystemSleepObserver::make() {
  auto observer = std::make_shared<VXSystemSleepObserver>();
  // init hands out self(), so it runs after the shared pointer owns the object, not in the
  // constructor.
  observer->init();
  return observer;
}

const objc::Ref<VXSystemSleepObserver>& VXSystemSleepObserver::shared() {
  // Built on the first call and kept until the program ends, so its subscription is not lost to
  // the centre's weak hold.
  static const objc::Ref<VXSystemSleepObserver> instance = make();
  return instance;
}

void VXSystemSleepObserver::init() {
  // The session's sleep and wake reach the workspace's centre only while the monitor runs.
  ns::LoginSessionMonitor::shared().start();
  // The centre holds observers weakly: a released observer is no longer called.
  const auto& center = ns::Workspace::sharedWorkspace()->notificationCenter();
  center->addObserver(self(), objc::Selector("systemWillSleep:"), ns::Workspace::willSleepNotification, {});
  center->addObserver(self(), objc::Selector("systemDidWake:"), ns::Workspace::didWakeNotification, {});
}

void VXSystemSleepObserver::systemWillSleep(const objc::Ref<ns::Notification>&) {
  for (const auto& listener : listenerManager_.listeners()) listener->systemWillSleep();
}

void VXSystemSleepObserver::systemDidWake(const objc::Ref<ns::Notification>&) {
  for (const auto& listener : listenerManager_.listeners()) listener->systemDidWake();
}
