#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "CorvixNativeUI/Core/Logging/VXLogger.h"
#include "CorvixNativeUI/Networking/URLConnection/VXURLConnectionConfiguration.h"
#include "CorvixNativeUI/Networking/URLConnection/VXURLConnectionDelegate.h"
#include "Platform/Dispatch/OperationQueue.h"
#include "Platform/Foundation/URL.h"
#include "Platform/Network/URLSession.h"
#include "Platform/Network/URLSessionDataTask.h"

// One HTTP request at a time for one URL: a download or a POST, its body collected in memory,
// progress in percent, server-trust questions and failed statuses reported to the delegate (held
// weakly) on the connection's own serial queue. Each start ends in exactly one report: the
// completion, or after cancel the cancellation report; a second start first cancels the running
// request without a report.
class VXURLConnection final : public objc::Object, public ns::URLSessionDelegate {
 public:
  static constexpr const char* serverSideErrorDomain = "com.corvaneapps.vxurlconnection.serversideerror";
  static constexpr const char* delegateQueueName = "com.corvaneapps.vxurlconnection.delegateQueue";

  VXURLConnection();
  ~VXURLConnection() override;
  // Nothing without a URL.
  static objc::Ref<VXURLConnection> make(objc::Ref<ns::URL> url);
  OBJC_OBJECT

  bool initWithURL(const objc::Ref<ns::URL>& url);
  const objc::Ref<ns::URL>& url() const { return url_; }
  objc::Ref<VXURLConnectionConfiguration> configuration() const;
  void setConfiguration(objc::Ref<VXURLConnectionConfiguration> configuration);
  objc::Ref<VXURLConnectionDelegate> delegate() const;
  void setDelegate(const objc::Ref<VXURLConnectionDelegate>& delegate);
  objc::Ref<VXLogger> logger() const;
  void setLogger(objc::Ref<VXLogger> logger);

  void download();
  // The text as UTF-8 (what cannot be converted replaced); "" posts an empty body.
  ns::Result<void> postWithString(const std::string& text);
  void postWithData(const ns::Data& data);
  void cancel();

  // The URL as log lines show it: no user name or password, query values masked.
  static std::string loggableURL(const std::string& url);
  // The host of a URL as the session names it: lower case, without brackets, port or credentials.
  static std::string hostOf(const std::string& url);

  // The session's callbacks, on the delegate queue.
  void didReceiveResponse(ns::URLSessionDataTask& task, const objc::Ref<ns::URLResponse>& response) override;
  void didReceiveData(ns::URLSessionDataTask& task, const ns::Data& data) override;
  Disposition didReceiveServerTrust(ns::URLSessionDataTask& task, const objc::Ref<ns::Trust>& trust) override;
  objc::Ref<ns::URLRequest> willPerformRedirect(ns::URLSessionDataTask& task,
                                                const objc::Ref<ns::HTTPURLResponse>& response,
                                                objc::Ref<ns::URLRequest> proposed) override;
  void didComplete(ns::URLSessionDataTask& task, const ns::ErrorRef& error) override;

  // Tests: the running task, nothing when idle; waiting until the reports queued so far have run.
  objc::Ref<ns::URLSessionDataTask> runningTask() const;
  void waitForQueuedReports() const { delegateQueue_->waitUntilAllOperationsAreFinished(); }

 private:
  void logVerbose(const std::string& message) const;
  objc::Ref<ns::URLRequest> baseRequest() const;
  ns::URLSessionConfiguration baseConfiguration() const;
  void startTask(const objc::Ref<ns::URLRequest>& request);
  bool isCurrent(const ns::URLSessionDataTask& task) const;

  mutable std::mutex mutex_;
  objc::Ref<ns::URL> url_;
  objc::Ref<VXURLConnectionConfiguration> configuration_;
  objc::Weak<VXURLConnectionDelegate> delegate_;
  objc::Ref<VXLogger> logger_;
  objc::Ref<ns::URLSession> session_;
  objc::Ref<ns::URLSessionDataTask> task_;
  std::vector<std::uint8_t> receivedData_;
  std::int64_t expectedBytes_ = 0;
  objc::Ref<ns::URLResponse> response_;
  ns::OperationQueueRef delegateQueue_;
};
