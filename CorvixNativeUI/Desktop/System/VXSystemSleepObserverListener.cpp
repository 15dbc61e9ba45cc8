/*
 * Defines the sleep listener's runtime protocol from the header's member list.
 */
#include "CorvixNativeUI/Desktop/System/VXSystemSleepObserverListener.h"

OBJC_PROTOCOL(VXSystemSleepObserverListener, VX_SYSTEM_SLEEP_OBSERVER_LISTENER_PROTOCOL, objc::ForeignAnswers);
