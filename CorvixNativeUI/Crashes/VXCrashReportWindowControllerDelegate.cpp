/*
 * Defines the delegate protocol's bridge where the controller is a complete type, not just
 * forward-declared.
 */
#include "CorvixNativeUI/Crashes/VXCrashReportWindowControllerDelegate.h"

#include "CorvixNativeUI/Crashes/VXCrashReportWindowController.h"

OBJC_PROTOCOL(VXCrashReportWindowControllerDelegate, VX_CRASH_REPORT_WINDOW_CONTROLLER_DELEGATE_PROTOCOL,
              objc::ForeignAnswers);
