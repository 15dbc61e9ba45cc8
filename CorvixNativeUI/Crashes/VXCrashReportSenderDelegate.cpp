/*
 * Registers the delegate protocol from the message list in its header.
 */
#include "CorvixNativeUI/Crashes/VXCrashReportSenderDelegate.h"

#include "CorvixNativeUI/Crashes/VXCrashReportSender.h"

OBJC_PROTOCOL(VXCrashReportSenderDelegate, VX_CRASH_REPORT_SENDER_DELEGATE_PROTOCOL, objc::ForeignAnswers);
