#pragma once

#include "Platform/ObjC/Protocol.h"

#define VX_SYSTEM_SLEEP_OBSERVER_LISTENER_PROTOCOL(X, C) \
  X(C, void, systemWillSleep, "systemWillSleep", )       \
  X(C, void, systemDidWake, "systemDidWake", )

// Told that the computer is about to sleep or has woken. The managed program implements it.
class VXSystemSleepObserverListener {
 public:
  virtual ~VXSystemSleepObserverListener() = default;
  OBJC_PROTOCOL_MEMBERS(VX_SYSTEM_SLEEP_OBSERVER_LISTENER_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXSystemSleepObserverListener, VX_SYSTEM_SLEEP_OBSERVER_LISTENER_PROTOCOL)
