#include "Platform/Network/URLSession.h"

#include "Platform/Network/URLSessionDataTask.h"
#include "Platform/ObjC/Registration.h"

namespace ns {

OBJC_CLASS(URLSession, "NSURLSession");

objc::Ref<URLSession> URLSession::make(URLSessionConfiguration configuration,
                                       std::shared_ptr<URLSessionDelegate> delegate, OperationQueueRef delegateQueue) {
  auto shared = std::make_shared<Shared>();
  shared->delegate = std::move(delegate);
  shared->queue = delegateQueue ? std::move(delegateQueue) : OperationQueue::make();
  shared->configuration = std::move(configuration);
  return std::make_shared<URLSession>(std::move(shared));
}

objc::Ref<URLSessionDataTask> URLSession::dataTask(objc::Ref<URLRequest> request) {
  return std::make_shared<URLSessionDataTask>(shared_, std::move(request));
}

void URLSession::finishTasksAndInvalidate() {
  std::lock_guard lock(shared_->mutex);
  shared_->invalidated = true;
  std::erase_if(shared_->running, [](const auto& task) { return task.expired(); });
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
  for (const auto& task : tasks) task->cancel();
}

}  // namespace ns
