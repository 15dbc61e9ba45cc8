/*
 * Runs work on the main thread, directly when already there, since a sync from it would deadlock.
 */
#include "CorvixNativeUI/Core/Queues/DispatchQueueAdditions.h"

#include "Platform/Dispatch/Queue.h"
#include "Platform/Dispatch/Thread.h"

void vx_syncOnMain(const std::function<void()>& work) {
  if (ns::Thread::isMainThread()) {
    work();
    return;
  }
  dispatch::Queue::main().sync(work);
}
