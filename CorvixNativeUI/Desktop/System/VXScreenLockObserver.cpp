/*
 * Listens for the screen's lock and unlock and passes each on as a plain call. Creation starts the
 * login session monitor and registers two selectors with the distributed centre, which then sends
 * them to the observer. The selector names in init must match the class table, since that table
 * leads them to the methods.
 */
#include "CorvixNativeUI/Desktop/System/VXScreenLockObserver.h"

#include "Platform/AppKit/LoginSessionMonitor.h"
#include "Platform/Foundation/DistributedNotificationCenter.h"
#include "Platform/ObjC/Registration.h"

VX_CLASS(VXScreenLockObserver,
         .instanceMethods = {
             {"init", [](VXScreenLockObserver& self) { self.init(); }},
             {"delegate", &VXScreenLockObserver::delegate},
             {"setDelegate:", &VXScreenLockObserver::setDelegate},
             {"screenDidLock:", &VXScreenLockObserver::screenDidLock},
             {"screenDidUnlock:", &VXScreenLockObserver::screenDidUnlock},
         });

// init runs once a shared owner exists, because it hands self() to the centre.
objc::Ref<VXScreenLockObserver> VXScreenLockObserver::make() {
  auto observer = std::make_shared<VXScreenLockObserver>();
  observer->init();
  return observer;
}

void VXScreenLockObserver::init() {
  // The session's lock and unlock reach the distributed centre only while the monitor runs.
  ns::LoginSessionMonitor::shared().start();
  const auto& center = ns::DistributedNotificationCenter::defaultCenter();
  center->addObserver(self(), objc::Selector("screenDidLock:"), screenIsLocked, {});
  center->addObserver(self(), objc::Selector("screenDidUnlock:"), screenIsUnlocked, {});
}

void VXScreenLockObserver::screenDidLock(const objc::Ref<ns::Notification>&) {
  // Locking keeps the delegate alive during the call; without one the notification is dropped.
  if (const auto delegate = delegate_.lock()) delegate->screenDidLock();
}

void VXScreenLockObserver::screenDidUnlock(const objc::Ref<ns::Notification>&) {
  if (const auto delegate = delegate_.lock()) delegate->screenDidUnlock();
}
