#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "Platform/Dispatch/Queue.h"

namespace dispatch {

// The dispatch queue behind a named work queue, serial or concurrent by its attributes: made by the
// owner's initializer, then read and replaced (or cleared) from any thread.
class DispatchQueueHolder {
 public:
  void make(std::string label, Queue::Attributes attributes);
  QueueRef queue() const;
  void setQueue(QueueRef queue);
  // Submits the work asynchronously, with no group or class of its own. Without a queue there is
  // nowhere to run it: a programming error, reported as "<caller> needs a dispatch queue".
  void async(std::function<void()> work, std::string_view caller) const;

 private:
  mutable std::mutex mutex_;
  QueueRef queue_;
};

}  // namespace dispatch
