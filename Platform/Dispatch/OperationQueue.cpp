/*
 * Runs blocks as operations, either on pool workers or, for the main queue, through the main
 * dispatch queue. An added block goes to pending_, pump starts workers up to the allowed width,
 * and each worker drains operations until it must let go. running_ counts workers holding a slot,
 * or on the main queue the operations not yet finished; the mutex guards it together with
 * pending_. A thread-local pointer records whose operation a thread is running, which lets a block
 * be run in place instead of waiting for itself.
 */
#include "Platform/Dispatch/OperationQueue.h"

#include <exception>
#include <thread>
#include <utility>

#include "Platform/Dispatch/QoS.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/Dispatch/Thread.h"
#include "Platform/Dispatch/WorkerPool.h"
#include "Platform/ObjC/Registration.h"

namespace ns {
namespace {

// A plain pointer is enough because the task running the operation holds a shared reference to the
// queue. It is saved and restored around each operation, so nested runs give back the outer queue.
thread_local OperationQueue* runningQueue = nullptr;

}  // namespace

OBJC_CLASS(OperationQueue, "NSOperationQueue",
         .alloc = objc::allocate<OperationQueue>,
         .instanceMethods = {
              {"name", &OperationQueue::name},
              {"setName:", &OperationQueue::setName},
              {"qualityOfService", &OperationQueue::qualityOfService},
              {"setQualityOfService:", &OperationQueue::setQualityOfService},
              {"maxConcurrentOperationCount", &OperationQueue::maxConcurrentOperationCount},
              {"setMaxConcurrentOperationCount:", &OperationQueue::setMaxConcurrentOperationCount},
              {"operationCount", &OperationQueue::operationCount},
              {"addOperationWithBlock:", &OperationQueue::addOperation},
              {"waitUntilAllOperationsAreFinished", &OperationQueue::waitUntilAllOperationsAreFinished},
          },
         .classMethods = {{"currentQueue", &OperationQueue::currentQueue}, {"mainQueue", &OperationQueue::mainQueue}});

const OperationQueueRef& OperationQueue::mainQueue() {
  static const OperationQueueRef queue = [] {
    // The tagged constructor is private, out of reach of make_shared, hence the plain new.
    OperationQueueRef main(new OperationQueue(MainQueueTag{}));
    main->name_ = "NSOperationQueue Main Queue";
    return main;
  }();
  return queue;
}

OperationQueueRef OperationQueue::currentQueue() {
  return runningQueue ? std::static_pointer_cast<OperationQueue>(runningQueue->self()) : nullptr;
}

std::string OperationQueue::name() const {
  std::lock_guard lock(mutex_);
  return name_;
}

void OperationQueue::setName(std::string name) {
  std::lock_guard lock(mutex_);
  name_ = std::move(name);
}

std::int64_t OperationQueue::qualityOfService() const {
  std::lock_guard lock(mutex_);
  return qualityOfService_;
}

void OperationQueue::setQualityOfService(std::int64_t qualityOfService) {
  std::lock_guard lock(mutex_);
  // The round trip through QoS normalizes the value: 25 stays 25, while 21, which names no class
  // of its own, is stored as -1.
  qualityOfService_ = dispatch::qualityOfServiceFromQoS(dispatch::qosFromQualityOfService(qualityOfService));
}

std::int64_t OperationQueue::maxConcurrentOperationCount() const {
  std::lock_guard lock(mutex_);
  return maxConcurrentOperationCount_;
}

void OperationQueue::setMaxConcurrentOperationCount(std::int64_t count) {
  // The main queue stays at a width of one, whatever is asked.
  if (isMain_) return;
  std::unique_lock lock(mutex_);
  // Zero and negative counts all become -1, the default width. The pump that follows lets waiting
  // operations use a raised limit at once.
  maxConcurrentOperationCount_ = count < 1 ? defaultMaxConcurrentOperationCount : count;
  pump(lock);
}

std::int64_t OperationQueue::operationCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<std::int64_t>(pending_.size() + running_);
}

void OperationQueue::addMainOperation(std::function<void()> block) {
  {
    const std::lock_guard lock(mutex_);
    // Counted before the hand-over, so a caller that starts waiting right after adding already
    // sees the operation as outstanding.
    ++running_;
  }
  dispatch::Queue::main().async([queue = std::static_pointer_cast<OperationQueue>(self()), block = std::move(block)] {
    OperationQueue* const outer = std::exchange(runningQueue, queue.get());
    dispatch::detail::runWorkItem(block);
    runningQueue = outer;
    const std::lock_guard lock(queue->mutex_);
    if (--queue->running_ == 0) queue->finished_.notify_all();
  });
}

void OperationQueue::performAndWait(std::function<void()> block) {
  // Already inside an operation of this queue: waiting for a new slot could block forever on a
  // serial queue, so the block runs in place and its exceptions go straight to the caller.
  if (runningQueue == this) {
    block();
    return;
  }
  addOperationAndWait(std::move(block));
}

void OperationQueue::addOperation(std::function<void()> block) {
  if (isMain_) return addMainOperation(std::move(block));
  std::unique_lock lock(mutex_);
  pending_.push_back(std::move(block));
  pump(lock);
}

void OperationQueue::addOperationAndWait(std::function<void()> block) {
  if (isMain_) {
    // On the main thread the operation's turn is now; from elsewhere the main thread runs it.
    const auto run = [this, &block] {
      // The pointer is restored on both the normal and the throwing path; otherwise currentQueue()
      // would go on naming this queue after the block has ended.
      OperationQueue* const outer = std::exchange(runningQueue, this);
      try {
        block();
      } catch (...) {
        runningQueue = outer;
        throw;
      }
      runningQueue = outer;
    };
    if (Thread::isMainThread())
      run();
    else
      dispatch::Queue::main().sync(run);
    return;
  }
  // Shared between the caller and the worker, because the worker may still be releasing the mutex
  // when the caller has woken and returned.
  struct Completion {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::exception_ptr failure;
  };
  const auto completion = std::make_shared<Completion>();
  // The exception is caught here and carried over in the record, so it reaches the waiting caller
  // and not the worker's own handling of work items.
  addOperation([completion, block = std::move(block)] {
    std::exception_ptr failure;
    try {
      block();
    } catch (...) {
      failure = std::current_exception();
    }
    std::lock_guard lock(completion->mutex);
    completion->failure = std::move(failure);
    completion->finished = true;
    completion->done.notify_all();
  });
  {
    const dispatch::detail::BlockedInWait blocked;
    std::unique_lock lock(completion->mutex);
    completion->done.wait(lock, [&] { return completion->finished; });
  }
  // Taken out of the shared record, so that the exception ends on this thread whichever side lets
  // the record go last.
  if (auto failure = std::exchange(completion->failure, nullptr)) std::rethrow_exception(failure);
}

void OperationQueue::waitUntilAllOperationsAreFinished() {
  // The main thread is the one that runs these operations, so sleeping on the condition would
  // never end; it drains the main queue itself until none are left.
  if (isMain_ && Thread::isMainThread()) {
    while (operationCount() > 0) dispatch::Queue::main().drainMainQueue();
    return;
  }
  std::unique_lock lock(mutex_);
  finished_.wait(lock, [this] { return pending_.empty() && running_ == 0; });
}

// Call with the mutex held. hardware_concurrency() may report 0, and the lower bound of 1 keeps
// the queue moving then.
std::size_t OperationQueue::width() const {
  if (maxConcurrentOperationCount_ > 0) return static_cast<std::size_t>(maxConcurrentOperationCount_);
  return std::max(1u, std::thread::hardware_concurrency());
}

// The lock parameter is there to show that the caller must hold the mutex. At most one worker is
// started per pending operation: with a width of 3, one worker running and five operations
// pending, two more start.
void OperationQueue::pump(std::unique_lock<std::mutex>&) {
  for (std::size_t waiting = pending_.size(); waiting > 0 && running_ < width(); --waiting) {
    // The slot is taken here, before the worker runs, so that further pumps cannot exceed the
    // width. drain gives it back.
    ++running_;
    dispatch::detail::submitToPool([queue = std::static_pointer_cast<OperationQueue>(self())] { queue->drain(); });
  }
}

void OperationQueue::drain() {
  // A worker goes on with the next operation while there is one, so that operations following
  // each other on a serial queue are not each handed to another thread. After a batch it lets go,
  // so that one busy queue does not keep a worker from the others.
  constexpr int batch = 64;
  std::unique_lock lock(mutex_);
  // This worker is itself in running_, hence <= and not <. If the width drops from 4 to 1 with
  // four workers busy, each leaves after its current operation until one remains.
  for (int n = 0; n < batch && !pending_.empty() && running_ <= width(); ++n) {
    auto operation = std::move(pending_.front());
    pending_.pop_front();
    const auto qos = dispatch::qosFromQualityOfService(qualityOfService_);
    // The operation runs unlocked, since it may add more operations to this same queue.
    lock.unlock();
    const auto previous = dispatch::detail::exchangeCurrentQoS(qos);
    OperationQueue* const outer = std::exchange(runningQueue, this);
    dispatch::detail::runWorkItem(operation);
    // Destroys the block and its captures while the mutex is free and this queue is still the
    // current one, as a captured object's destructor may run code of its own.
    operation = nullptr;
    runningQueue = outer;
    dispatch::detail::exchangeCurrentQoS(previous);
    lock.lock();
  }
  // Giving up the slot before pumping lets a serial queue continue: with 100 waiting operations,
  // the first worker takes 64, and the pump then submits another for the remaining 36.
  --running_;
  pump(lock);
  if (pending_.empty() && running_ == 0) finished_.notify_all();
}

}  // namespace ns
