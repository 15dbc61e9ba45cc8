/*
 * Gives a work item its own named thread and lists that thread until the work returns. The thread
 * body holds the list weakly, so the owner can be destroyed while work is still running.
 */
#include "Platform/Dispatch/WorkThreads.h"

#include <algorithm>

namespace dispatch {

void WorkThreads::start(std::string name, std::int64_t qualityOfService, std::function<void()> work) {
  const std::weak_ptr<State> weakState = state_;
  // Filled before the thread starts; the body only needs to know which thread to remove.
  auto holder = std::make_shared<const ns::Thread*>(nullptr);
  auto thread = ns::Thread::make([weakState, holder, work = std::move(work)] {
    work();
    if (auto state = weakState.lock()) state->remove(*holder);
  });
  thread->setName(std::move(name));
  thread->setQualityOfService(qualityOfService);
  *holder = thread.get();
  state_->lock.wait();
  state_->threads.push_back(thread);
  state_->lock.signal();
  thread->start();
}

// Returns a snapshot whose references keep the threads alive even after they leave the list.
std::vector<ns::ThreadRef> WorkThreads::threads() const {
  state_->lock.wait();
  auto copy = state_->threads;
  state_->lock.signal();
  return copy;
}

// Compares addresses without dereferencing the pointer.
void WorkThreads::State::remove(const ns::Thread* thread) {
  lock.wait();
  std::erase_if(threads, [thread](const ns::ThreadRef& t) { return t.get() == thread; });
  lock.signal();
}

}  // namespace dispatch
