#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "CorvixNativeUI/Crashes/VXCrashReport.h"
#include "CorvixNativeUI/Crashes/VXCrashReportSenderDelegate.h"
#include "Platform/Network/URLSession.h"

// Sends one crash report as a single multipart POST ("jsondata", then the log file as "crashLog")
// to the endpoint the caller names, and accepts it only on the reply body "ok". The reply's status
// is not examined. The log is read on the calling thread; the outcome of the transfer arrives on
// the transport's thread. A cancelled or released sender reports nothing more of its transfers.
class VXCrashReportSender final : public objc::Object {
 public:
  static constexpr const char* serverResponseOK = "ok";
  static constexpr const char* userAgent = "CorvaneAppsCrashReporter";
  static constexpr const char* httpMethod = "POST";
  static constexpr const char* defaultBoundary = "0xKhTmLbOuNdArY";
  static constexpr const char* formDataFailure = "Failed to retrieve form data";
  static constexpr const char* unrecognizedResponse = "Unrecognized response from server: ";

  // Hands the request on and answers a way to cancel it; the completion gets the reply body or
  // the error. The default is a data task of the shared URL session.
  using Transport = std::function<std::function<void()>(const objc::Ref<ns::URLRequest>&, ns::URLSession::DataCompletion)>;

  VXCrashReportSender() = default;
  // Raises NSInvalidArgumentException without a URL or a report.
  static objc::Ref<VXCrashReportSender> make(objc::Ref<ns::URL> endpointURL, objc::Ref<VXCrashReport> crashReport,
                                             Transport transport = nullptr);
  OBJC_OBJECT

  void initWithEndpointURL(objc::Ref<ns::URL> endpointURL, objc::Ref<VXCrashReport> crashReport);

  const objc::Ref<ns::URL>& endpointURL() const { return endpointURL_; }
  const objc::Ref<VXCrashReport>& crashReport() const { return crashReport_; }
  objc::Ref<VXCrashReportSenderDelegate> delegate() const;
  void setDelegate(const objc::Ref<VXCrashReportSenderDelegate>& delegate);
  // Replaces the transport; for tests of threading only.
  void setTransport(Transport transport);

  // Builds the body and the request afresh, tells the delegate, starts the transfer, returns.
  void sendCrashReport();
  // Stops the transfers started so far; none of them reports anything.
  void cancel();

  // "multipart/form-data; boundary=" and the boundary.
  static std::string contentType(const std::string& boundary);
  // The boundary for this body: the fixed one unless the log holds it as a line of its own.
  static std::string boundaryFor(const std::string& json, const std::optional<ns::Data>& log);
  // A file name as it goes between quotes: '"', CR and LF percent-encoded, as browsers do.
  static std::string quotedFileName(const std::string& name);

 private:
  struct LogFile {
    std::string name;
    ns::Data bytes;
  };
  // The log file's last name and bytes, none when the log has no path; a file that is not regular
  // or a name that is not UTF-8 fails.
  ns::Result<std::optional<LogFile>> readLog() const;
  static ns::Data body(const std::string& boundary, const std::string& json, const std::optional<LogFile>& log);
  void handleResponse(std::optional<ns::Data> data, ns::ErrorRef error);
  void fail(ns::ErrorRef error);

  objc::Ref<ns::URL> endpointURL_;
  objc::Ref<VXCrashReport> crashReport_;
  mutable std::mutex mutex_;
  objc::Weak<VXCrashReportSenderDelegate> delegate_;
  Transport transport_;
  std::vector<std::function<void()>> cancels_;
  std::atomic<std::uint64_t> generation_ = 0;
};
