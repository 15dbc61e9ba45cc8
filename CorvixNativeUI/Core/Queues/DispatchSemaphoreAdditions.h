#pragma once

#include <utility>

#include "Platform/Dispatch/Semaphore.h"

// Runs the work between a wait and a signal of the semaphore, used as a lock. The semaphore is
// signalled also when the work throws; the work's result or exception reaches the caller.
template <class Work>
decltype(auto) vx_with(dispatch::Semaphore& semaphore, Work&& work) {
  semaphore.wait();
  struct Signal {
    dispatch::Semaphore& semaphore;
    ~Signal() { semaphore.signal(); }
  } signal{semaphore};
  return std::forward<Work>(work)();
}
