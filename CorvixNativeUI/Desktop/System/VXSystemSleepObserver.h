#pragma once

#include "CorvixNativeUI/Core/Observing/VXEventListenerManager.h"
#include "CorvixNativeUI/Desktop/System/VXSystemSleepObserverListener.h"
#include "Platform/Foundation/Notification.h"

// Tells its listeners, in the order they first registered, that the computer is about to sleep or
// has woken, as the workspace's centre reports it. Listeners are held weakly.
class VXSystemSleepObserver final : public objc::Object {
 public:
  // An observer that listens from now on.
  static objc::Ref<VXSystemSleepObserver> make();
  static const objc::Ref<VXSystemSleepObserver>& shared();
  OBJC_OBJECT

  // Starts listening; the runtime's init.
  void init();

  void addListener(const objc::Ref<VXSystemSleepObserverListener>& listener) { listenerManager_.addListener(listener); }
  void removeListener(const objc::Ref<VXSystemSleepObserverListener>& listener) {
    listenerManager_.removeListener(listener);
  }

  void systemWillSleep(const objc::Ref<ns::Notification>& notification);
  void systemDidWake(const objc::Ref<ns::Notification>& notification);

 private:
  VXEventListenerManager<VXSystemSleepObserverListener> listenerManager_;
};
