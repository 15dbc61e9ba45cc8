/*
 * Creates sessions and their tasks, and ends sessions. The state that tasks need sits in a Shared
 * block held by the session and its tasks, so a running task does not depend on the URLSession
 * object. Tasks with completions go through CompletionDelegate, which gathers body pieces by task
 * and calls the completion at the end. Once a session is invalidated, its delegate is released
 * when no running task is left, either here or by the last task to finish.
 */
#include "Platform/Network/URLSession.h"

#include <map>

#include "Platform/Base/Fatal.h"
#include "Platform/Network/URLSessionDataTask.h"
#include "Platform/ObjC/Registration.h"

namespace ns {
namespace {

// Collects each task's body and hands it to the task's completion when it ends.
class CompletionDelegate final : public URLSessionDelegate {
 public:
  // Must run before the task is resumed, since data and completion for a task without an entry are
  // dropped.
  void add(const URLSessionDataTask* task, URLSession::DataCompletion completion) {
    std::lock_guard lock(mutex_);
    pending_[task] = {{}, std::move(completion)};
  }
  void didReceiveResponse(URLSessionDataTask&, const objc::Ref<URLResponse>&) override {}
  void didReceiveData(URLSessionDataTask& task, const Data& data) override {
    std::lock_guard lock(mutex_);
    if (const auto it = pending_.find(&task); it != pending_.end())
      it->second.body.insert(it->second.body.end(), data.bytes().begin(), data.bytes().end());
  }
  objc::Ref<URLRequest> willPerformRedirect(URLSessionDataTask&, const objc::Ref<HTTPURLResponse>& response,
                                            objc::Ref<URLRequest> proposed) override {
    const auto from = response && response->url() ? response->url()->scheme() : std::nullopt;
    const auto to = proposed && proposed->url() ? proposed->url()->scheme() : std::nullopt;
    // A null answer stops the redirect, and the task then ends without an error.
    if (from == "https" && to != "https") return nullptr;
    return proposed;
  }
  void didComplete(URLSessionDataTask& task, const ErrorRef& error) override {
    Pending done;
    {
      std::lock_guard lock(mutex_);
      const auto it = pending_.find(&task);
      if (it == pending_.end()) return;
      done = std::move(it->second);
      // Taking the entry out under the lock makes the completion run at most once. It is called
      // after the lock is released, so it may itself create a task on this session, which locks
      // mutex_ again in add.
      pending_.erase(it);
    }
    if (!done.completion) return;
    if (error)
      done.completion(std::nullopt, error);
    else
      done.completion(Data(std::move(done.body)), nullptr);
  }

 private:
  struct Pending {
    std::vector<std::uint8_t> body;
    URLSession::DataCompletion completion;
  };
  std::mutex mutex_;
  std::map<const URLSessionDataTask*, Pending> pending_;
};

}  // namespace

OBJC_CLASS(URLSession, "NSURLSession");

objc::Ref<URLSession> URLSession::make(URLSessionConfiguration configuration,
                                       std::shared_ptr<URLSessionDelegate> delegate, OperationQueueRef delegateQueue) {
  auto shared = std::make_shared<Shared>();
  shared->delegate = std::move(delegate);
  if (!delegateQueue) {
    // A queue of its own is serial, so that a task's data always reaches the delegate before its end.
    delegateQueue = OperationQueue::make();
    delegateQueue->setMaxConcurrentOperationCount(1);
  }
  shared->queue = std::move(delegateQueue);
  shared->configuration = std::move(configuration);
  return std::make_shared<URLSession>(std::move(shared));
}

const objc::Ref<URLSession>& URLSession::shared() {
  static const objc::Ref<URLSession> session = make({}, std::make_shared<CompletionDelegate>(), nullptr);
  return session;
}

objc::Ref<URLSessionDataTask> URLSession::dataTask(objc::Ref<URLRequest> request) {
  return std::make_shared<URLSessionDataTask>(shared_, std::move(request));
}

objc::Ref<URLSessionDataTask> URLSession::dataTask(objc::Ref<URLRequest> request, DataCompletion completion) {
  const auto delegate = [&] {
    std::lock_guard lock(shared_->mutex);
    return std::dynamic_pointer_cast<CompletionDelegate>(shared_->delegate);
  }();
  // The cast fails for a session with a delegate of another type, and also once the delegate has
  // been released.
  if (!delegate) fatal("NSURLSession: a task with a completion needs the shared session");
  auto task = dataTask(std::move(request));
  delegate->add(task.get(), std::move(completion));
  return task;
}

void URLSession::finishTasksAndInvalidate() {
  std::lock_guard lock(shared_->mutex);
  shared_->invalidated = true;
  std::erase_if(shared_->running, [](const auto& task) { return task.expired(); });
  // With nothing running, no later finish would release the delegate, so it is done here.
  if (shared_->running.empty()) shared_->delegate.reset();
}

void URLSession::invalidateAndCancel() {
  std::vector<objc::Ref<URLSessionDataTask>> tasks;
  {
    std::lock_guard lock(shared_->mutex);
    shared_->invalidated = true;
    for (const auto& weak : shared_->running)
      if (auto task = weak.lock()) tasks.push_back(std::move(task));
    if (tasks.empty()) shared_->delegate.reset();
  }
  // Strong references were gathered under the lock, so the tasks stay alive while they are
  // cancelled without it.
  for (const auto& task : tasks) task->cancel();
}

}  // namespace ns
