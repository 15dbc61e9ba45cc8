#pragma once

#include "Platform/ObjC/Protocol.h"

#define VX_SCREEN_LOCK_OBSERVER_DELEGATE_PROTOCOL(X, C) \
  X(C, void, screenDidLock, "screenDidLock", )          \
  X(C, void, screenDidUnlock, "screenDidUnlock", )

// Told that the screen has been locked or unlocked. The managed program implements it.
class VXScreenLockObserverDelegate {
 public:
  virtual ~VXScreenLockObserverDelegate() = default;
  OBJC_PROTOCOL_MEMBERS(VX_SCREEN_LOCK_OBSERVER_DELEGATE_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXScreenLockObserverDelegate, VX_SCREEN_LOCK_OBSERVER_DELEGATE_PROTOCOL)
