#pragma once

#include <string>

#include "CorvixNativeUI/Crashes/VXCrashReport.h"
#include "Platform/Base/Date.h"
#include "Platform/ObjC/Protocol.h"

class VXCrashReportWindowController;

// The managed program's side of the crash report window, told on the main thread: the report went
// (with the date to record, once the user closed the success message), or the user cancelled; each
// with the address and the system-information choice to keep for next time.
#define VX_CRASH_REPORT_WINDOW_CONTROLLER_DELEGATE_PROTOCOL(X, C)                                                 \
  X(C, void, didSendCrashReport, "crashReportWindowController:didSendCrashReport:atDate:userEmailAddress:"       \
                                 "includeSystemInfo:",                                                           \
    , const objc::Ref<VXCrashReportWindowController>&, const objc::Ref<VXCrashReport>&, const ns::Date&,          \
    const std::string&, bool)                                                                                    \
  X(C, void, didCancel, "crashReportWindowControllerDidCancel:userEmailAddress:includeSystemInfo:", ,            \
    const objc::Ref<VXCrashReportWindowController>&, const std::string&, bool)

class VXCrashReportWindowControllerDelegate {
 public:
  virtual ~VXCrashReportWindowControllerDelegate() = default;
  OBJC_PROTOCOL_MEMBERS(VX_CRASH_REPORT_WINDOW_CONTROLLER_DELEGATE_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXCrashReportWindowControllerDelegate, VX_CRASH_REPORT_WINDOW_CONTROLLER_DELEGATE_PROTOCOL)
