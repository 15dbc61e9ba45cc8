/*
 * Defines the crash simulator delegate's Objective-C protocol from the member list.
 */
#include "CorvixNativeUI/Crashes/VXCrashSimulatorDelegate.h"

OBJC_PROTOCOL(VXCrashSimulatorDelegate, VX_CRASH_SIMULATOR_DELEGATE_PROTOCOL, objc::ForeignAnswers);
