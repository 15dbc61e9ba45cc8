#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "Platform/Dispatch/OperationQueue.h"
#include "Platform/Network/URLSessionConfiguration.h"
#include "Platform/Network/URLSessionDelegate.h"

namespace ns {

class URLSessionDataTask;
struct URLSessionCookieJar;

// A URL session on libcurl: data tasks, each on a worker of its own, whose callbacks reach the
// delegate on the delegate queue in order. The session holds its delegate until it is invalidated
// and its tasks have ended.
class URLSession final : public objc::Object {
 public:
  struct Shared {
    std::mutex mutex;
    std::shared_ptr<URLSessionDelegate> delegate;
    OperationQueueRef queue;
    URLSessionConfiguration configuration;
    bool invalidated = false;
    std::vector<std::weak_ptr<URLSessionDataTask>> running;
    // The session's cookies, in memory only: made by its first task, shared by all of them.
    std::shared_ptr<URLSessionCookieJar> cookies;
  };

  explicit URLSession(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
  static objc::Ref<URLSession> make(URLSessionConfiguration configuration, std::shared_ptr<URLSessionDelegate> delegate,
                                    OperationQueueRef delegateQueue);
  // The process's one session for tasks with completions: default trust, redirects followed except
  // from https to http (the redirect's own reply is then the answer), completions on its own queue.
  static const objc::Ref<URLSession>& shared();
  OBJC_OBJECT

  objc::Ref<URLSessionDataTask> dataTask(objc::Ref<URLRequest> request);
  // The whole reply body, or the error with no body, goes to the completion once. Only the shared
  // session makes these; on another session this stops the program.
  using DataCompletion = std::function<void(std::optional<Data> data, ErrorRef error)>;
  objc::Ref<URLSessionDataTask> dataTask(objc::Ref<URLRequest> request, DataCompletion completion);
  // Lets running tasks end, then lets the delegate go.
  void finishTasksAndInvalidate();
  // Cancels running tasks (each still completes, cancelled), then lets the delegate go.
  void invalidateAndCancel();

  const URLSessionConfiguration& configuration() const { return shared_->configuration; }

 private:
  std::shared_ptr<Shared> shared_;
};

}  // namespace ns
