#pragma once

#include <functional>

namespace ns {

// A queue that runs a block there and returns once it has run (an operation queue). The
// notification centre delivers to a block observer's queue through it.
class PerformingQueue {
 public:
  virtual ~PerformingQueue() = default;
  virtual void performAndWait(std::function<void()> block) = 0;
};

}  // namespace ns
