#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "Platform/Dispatch/OperationQueue.h"

namespace dispatch {

// The operation queue behind a named work queue: made by the owner's initializer with the platform's
// default width, then read and replaced (or cleared) from any thread.
class OperationQueueHolder {
 public:
  void make(std::string name, std::int64_t qualityOfService);
  ns::OperationQueueRef queue() const;
  void setQueue(ns::OperationQueueRef queue);
  // Adds the work as a block operation. Without a queue there is nowhere to run it: a programming
  // error, reported as "<caller> needs an operation queue".
  void addOperation(std::function<void()> work, std::string_view caller) const;

 private:
  mutable std::mutex mutex_;
  ns::OperationQueueRef queue_;
};

}  // namespace dispatch
