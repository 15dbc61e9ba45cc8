#pragma once

#include "Platform/Foundation/MutableURLRequest.h"
#include "Platform/ObjC/Error.h"
#include "Platform/ObjC/Protocol.h"

class VXCrashReportSender;

// Told before the request goes (and may change it), then of the outcome: the first two on the
// thread that sends, the outcome of the transfer on the transport's thread.
#define VX_CRASH_REPORT_SENDER_DELEGATE_PROTOCOL(X, C)                                                      \
  X(C, void, willSendRequest, "crashReportSender:willSendRequest:", , const objc::Ref<VXCrashReportSender>&, \
    const objc::Ref<ns::MutableURLRequest>&)                                                                \
  X(C, void, didFailWithError, "crashReportSender:didFailWithError:", , const objc::Ref<VXCrashReportSender>&, \
    const ns::ErrorRef&)                                                                                    \
  X(C, void, didSendCrashReport, "crashReportSenderDidSendCrashReport:", , const objc::Ref<VXCrashReportSender>&)

class VXCrashReportSenderDelegate {
 public:
  virtual ~VXCrashReportSenderDelegate() = default;
  OBJC_PROTOCOL_MEMBERS(VX_CRASH_REPORT_SENDER_DELEGATE_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXCrashReportSenderDelegate, VX_CRASH_REPORT_SENDER_DELEGATE_PROTOCOL)
