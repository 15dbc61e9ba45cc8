#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "Platform/Foundation/PerformingQueue.h"
#include "Platform/ObjC/Object.h"

namespace ns {

class OperationQueue;
using OperationQueueRef = std::shared_ptr<OperationQueue>;

// Runs block operations on the shared workers, at most maxConcurrentOperationCount at a time
// (-1: as many as the machine has processors). The main queue runs them one at a time on the main
// thread, through the main dispatch queue.
class OperationQueue : public objc::Object, public PerformingQueue {
 public:
  static constexpr std::int64_t defaultMaxConcurrentOperationCount = -1;

  OperationQueue() = default;
  static OperationQueueRef make() { return std::make_shared<OperationQueue>(); }
  static const OperationQueueRef& mainQueue();
  // The queue whose operation the calling thread is running, or nullptr.
  static OperationQueueRef currentQueue();
  OBJC_OBJECT

  std::string name() const;
  void setName(std::string name);
  // -1 is the default class.
  std::int64_t qualityOfService() const;
  void setQualityOfService(std::int64_t qualityOfService);
  std::int64_t maxConcurrentOperationCount() const;
  void setMaxConcurrentOperationCount(std::int64_t count);
  std::int64_t operationCount() const;

  void addOperation(std::function<void()> block);
  // Adds one block operation and waits until it has finished; an exception it raised is raised
  // again here, on the caller's thread. Called from this queue's own operations it waits for a
  // slot that may never come: check currentQueue() first.
  void addOperationAndWait(std::function<void()> block);
  void waitUntilAllOperationsAreFinished();
  // Runs the block as an operation of this queue and waits for it; from one of this queue's own
  // operations (or, for the main queue, on the main thread) it runs at once, so that nothing
  // waits for itself.
  void performAndWait(std::function<void()> block) override;

 private:
  std::size_t width() const;
  void pump(std::unique_lock<std::mutex>& lock);
  // Runs pending operations one after another on the calling worker.
  void drain();

  struct MainQueueTag {};
  explicit OperationQueue(MainQueueTag) : isMain_(true), maxConcurrentOperationCount_(1) {}
  void addMainOperation(std::function<void()> block);

  const bool isMain_ = false;
  mutable std::mutex mutex_;
  std::condition_variable finished_;
  std::string name_;
  std::int64_t qualityOfService_ = -1;
  std::int64_t maxConcurrentOperationCount_ = defaultMaxConcurrentOperationCount;
  std::deque<std::function<void()>> pending_;
  std::size_t running_ = 0;
};

}  // namespace ns
