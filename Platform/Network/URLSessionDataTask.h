#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Platform/Network/URLSession.h"

namespace ns {

// One request of a session, loaded by libcurl on a worker thread of its own. The request time-out
// is an idle time-out: nothing arriving for that long, connecting included, ends it (-1001).
// Redirects are followed one by one through the delegate, at most 16.
class URLSessionDataTask final : public objc::Object {
 public:
  static constexpr int maximumRedirects = 16;

  URLSessionDataTask(std::shared_ptr<URLSession::Shared> session, objc::Ref<URLRequest> request);
  OBJC_OBJECT

  void resume();
  // Ends the transfer soon; the completion reports -999.
  void cancel();

  const objc::Ref<URLRequest>& originalRequest() const { return request_; }
  // The idle time-out in seconds the task applies.
  double timeoutInterval() const;
  // Waits until the worker has ended and handed over its completion; false after the time-out.
  bool waitUntilCompleted(std::chrono::steady_clock::duration timeout);

 private:
  struct Transfer;
  void run();
  ErrorRef perform(const objc::Ref<URLRequest>& request, Transfer& transfer);
  // Runs the work on the delegate queue and waits for it, or for a cancel.
  template <class R>
  std::optional<R> ask(std::function<R(URLSessionDelegate&)> question);
  void post(std::function<void(URLSessionDelegate&)> call);
  void finish(const ErrorRef& error);
  // The handshake's verdict on the server's chain (an X509_STORE_CTX and the transfer): 1 trusts.
  int judge(void* store, void* transfer);

  std::shared_ptr<URLSession::Shared> session_;
  objc::Ref<URLRequest> request_;
  std::atomic<bool> started_ = false;
  std::atomic<bool> cancelled_ = false;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::atomic<void*> multi_ = nullptr;
  bool completed_ = false;
};

}  // namespace ns
