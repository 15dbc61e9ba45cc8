#pragma once

#include "CorvixNativeUI/Desktop/System/VXScreenLockObserverDelegate.h"
#include "Platform/Foundation/Notification.h"

// Tells its delegate, held weakly, that the screen has been locked or unlocked, as the distributed
// centre reports it. Each observer listens on its own from its creation to its release.
class VXScreenLockObserver final : public objc::Object {
 public:
  static constexpr const char* screenIsLocked = "com.apple.screenIsLocked";
  static constexpr const char* screenIsUnlocked = "com.apple.screenIsUnlocked";

  // An observer that listens from now on.
  static objc::Ref<VXScreenLockObserver> make();
  OBJC_OBJECT

  // Starts listening; the runtime's init.
  void init();

  objc::Ref<VXScreenLockObserverDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const objc::Ref<VXScreenLockObserverDelegate>& delegate) { delegate_ = delegate; }

  void screenDidLock(const objc::Ref<ns::Notification>& notification);
  void screenDidUnlock(const objc::Ref<ns::Notification>& notification);

 private:
  objc::Weak<VXScreenLockObserverDelegate> delegate_;
};
