#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Dispatch/Semaphore.h"
#include "Platform/Dispatch/Thread.h"

namespace dispatch {

// Runs every work item on a thread of its own and keeps the threads whose work has not finished.
// Destroying it does not stop them: each finishes its work and, finding the list gone, leaves it be.
class WorkThreads {
 public:
  WorkThreads() : state_(std::make_shared<State>()) {}

  // A new thread with that name and qualityOfService value, listed before it starts, so that its
  // removal when the work is done always finds it.
  void start(std::string name, std::int64_t qualityOfService, std::function<void()> work);
  std::vector<ns::ThreadRef> threads() const;

 private:
  // Guarded by a semaphore of one, held for one append or removal, never while work runs.
  struct State {
    Semaphore lock{1};
    std::vector<ns::ThreadRef> threads;
    void remove(const ns::Thread* thread);
  };
  std::shared_ptr<State> state_;
};

}  // namespace dispatch
