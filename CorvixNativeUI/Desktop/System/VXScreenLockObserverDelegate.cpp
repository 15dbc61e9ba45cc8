/*
 * Expands the header's message list into the runtime's protocol definition.
 */
#include "CorvixNativeUI/Desktop/System/VXScreenLockObserverDelegate.h"

OBJC_PROTOCOL(VXScreenLockObserverDelegate, VX_SCREEN_LOCK_OBSERVER_DELEGATE_PROTOCOL, objc::ForeignAnswers);
