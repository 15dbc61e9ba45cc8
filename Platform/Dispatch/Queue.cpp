/*
 * Runs submitted work on the shared worker pool, or on the main thread for the main queue. Work
 * enters through submit, which appends an item under the queue's mutex; pump then starts items
 * from the front as far as the running count and the exclusive flag permit, and a finished item
 * pumps again. A sync queues only a turn and runs its work on the caller, except on the main
 * queue, where it waits for the run loop to drain the item. A thread-local list of running queues
 * lets a sync that would wait for itself stop the process with the cycle in its message.
 */
#include "Platform/Dispatch/Queue.h"

#include <fmt/format.h>

#include <condition_variable>
#include <algorithm>
#include <exception>
#include <map>
#include <thread>
#include <vector>

#include "Platform/Dispatch/Group.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Dispatch/Thread.h"
#include "Platform/Dispatch/WorkerPool.h"
#include "Platform/Base/Fatal.h"
#include "Platform/ObjC/Registration.h"

namespace dispatch {

// Hands a sync its turn on the queue; the waiting thread then runs the work itself.
struct SyncTurn {
  std::mutex mutex;
  std::condition_variable changed;
  // Set by pump under the mutex, possibly before the waiter looks, so the wait tests this flag and
  // does not depend on catching the notification.
  bool granted = false;
};

namespace {

// The queues whose work the calling thread is running, innermost last, including those whose
// work waits in a sync for what this thread runs: a sync back to any of them would never return.
thread_local std::vector<const Queue*> runningQueues;

// Adds the queues held up by a waiting sync, then the queue itself, and takes the same number off
// again. With A waiting on the main queue the list grows by A and main and later shrinks by 2, so
// scopes must end in reverse order.
struct RunningQueue {
  RunningQueue(const std::vector<const Queue*>& waiting, const Queue* queue) {
    runningQueues.insert(runningQueues.end(), waiting.begin(), waiting.end());
    runningQueues.push_back(queue);
    added_ = waiting.size() + 1;
  }
  ~RunningQueue() { runningQueues.resize(runningQueues.size() - added_); }
  RunningQueue(const RunningQueue&) = delete;
  RunningQueue& operator=(const RunningQueue&) = delete;

 private:
  std::size_t added_;
};

bool isRunning(const Queue* queue) { return std::find(runningQueues.begin(), runningQueues.end(), queue) != runningQueues.end(); }

// What a thread that waits in a sync holds up: its queues, and the main queue on the main thread.
std::vector<const Queue*> waitingQueues() {
  std::vector<const Queue*> waiting = runningQueues;
  // The main thread holds up the main queue even when it is not draining it, so that queue goes in
  // front: with A's work running on the main thread the result is main, A.
  if (ns::Thread::isMainThread() && !isRunning(&Queue::main())) waiting.insert(waiting.begin(), &Queue::main());
  return waiting;
}

// "\"A\" -> \"B\" -> \"A\"": the waits from the queue's own work to the sync that would wait for it.
std::string waitCycle(const Queue* queue) {
  const auto waiting = waitingQueues();
  std::string cycle;
  for (auto it = std::find(waiting.begin(), waiting.end(), queue); it != waiting.end(); ++it)
    cycle += fmt::format("\"{}\" -> ", (*it)->label());
  return cycle + fmt::format("\"{}\"", queue->label());
}


// Delayed submissions, handed to their queues by one timer thread when due. Never destroyed, as the
// thread may outlive static destruction.
class DelayedWork {
 public:
  void add(std::chrono::steady_clock::time_point due, QueueRef queue, std::function<void()> work) {
    std::lock_guard lock(mutex_);
    items_.emplace(due, Entry{std::move(queue), std::move(work)});
    if (!started_) {
      started_ = true;
      std::thread([this] { run(); }).detach();
    }
    // Wakes the timer thread even when it sleeps towards another item, since the new one may be
    // due earlier.
    changed_.notify_one();
  }

 private:
  struct Entry {
    QueueRef queue;
    std::function<void()> work;
  };

  [[noreturn]] void run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      if (items_.empty()) {
        changed_.wait(lock);
        continue;
      }
      // The map is ordered by due time, so its first entry is the next one due; entries with equal
      // times keep the order they were added in.
      const auto due = items_.begin()->first;
      if (std::chrono::steady_clock::now() < due) {
        changed_.wait_until(lock, due);
        continue;
      }
      auto entry = std::move(items_.begin()->second);
      items_.erase(items_.begin());
      // Submitting takes the target queue's own mutex, so it happens without this one and other
      // threads can add meanwhile.
      lock.unlock();
      entry.queue->async(std::move(entry.work));
      // Drops the queue reference before the lock is retaken, so that a destructor this sets off
      // does not run with the mutex held.
      entry = {};
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::multimap<std::chrono::steady_clock::time_point, Entry> items_;
  bool started_ = false;
};

DelayedWork& delayedWork() {
  static DelayedWork* const shared = new DelayedWork;
  return *shared;
}

}  // namespace

OBJC_CLASS(Queue, "OS_dispatch_queue", .instanceMethods = {{"label", &Queue::label}});

QueueRef Queue::make(std::string label, Attributes attributes) {
  return std::make_shared<Queue>(std::move(label), attributes, false);
}

// The main and global queues are never destroyed: workers may still submit to them during exit.
Queue& Queue::main() {
  static const QueueRef* const shared =
      new QueueRef(std::make_shared<Queue>("main", Attributes{.qos = QoS::userInteractive}, true));
  return **shared;
}

Queue& Queue::global(QoS qos) {
  static const std::map<QoS, QueueRef>* const queues = [] {
    auto* made = new std::map<QoS, QueueRef>;
    for (QoS q : {QoS::background, QoS::utility, QoS::defaultClass, QoS::userInitiated, QoS::userInteractive})
      made->emplace(q, make(fmt::format("global.qos-{}", static_cast<unsigned>(q)), {.concurrent = true, .qos = q}));
    return made;
  }();
  // The unspecified class has no queue of its own and shares the default one; a value outside the
  // five classes is fatal.
  const auto found = queues->find(qos == QoS::unspecified ? QoS::defaultClass : qos);
  if (found == queues->end()) ns::fatal(fmt::format("dispatch: no global queue of class {}", static_cast<unsigned>(qos)));
  return *found->second;
}

Queue::Queue(std::string label, Attributes attributes, bool isMain)
    : label_(std::move(label)), attributes_(attributes), isMain_(isMain) {}

std::string Queue::description() const { return fmt::format("<OS_dispatch_queue: {}>", label_); }

void Queue::async(std::function<void()> work) { submit({std::move(work), false, nullptr, {}}); }

void Queue::async(const GroupRef& group, std::function<void()> work) {
  // Entered before the item is queued, so a wait on the group right after this call already counts
  // it.
  group->enter();
  submit({[group, work = std::move(work)] {
            detail::runWorkItem(work);
            group->leave();
          },
          false, nullptr, {}});
}

void Queue::asyncBarrier(std::function<void()> work) { submit({std::move(work), true, nullptr, {}}); }

void Queue::sync(const std::function<void()>& work) { syncItem(work, false); }

void Queue::syncBarrier(const std::function<void()>& work) { syncItem(work, true); }

// A delay of zero or less goes straight to async. Otherwise the timer entry holds a shared
// reference that keeps the queue alive until the work is handed over.
void Queue::asyncAfter(std::chrono::steady_clock::duration delay, std::function<void()> work) {
  if (delay <= std::chrono::steady_clock::duration::zero()) {
    async(std::move(work));
    return;
  }
  delayedWork().add(std::chrono::steady_clock::now() + delay,
                    std::static_pointer_cast<Queue>(self()), std::move(work));
}

void Queue::syncItem(const std::function<void()>& work, bool barrier) {
  const bool alone = !attributes_.concurrent || barrier;
  // On the main queue, being on the main thread is enough to fail, as only that thread drains it.
  // On other queues the check concerns turns that must run alone: a plain sync from a concurrent
  // queue's own work is let through.
  if (isMain_ ? ns::Thread::isMainThread() || isRunning(this) : isRunning(this) && alone)
    ns::fatal(fmt::format("dispatch: sync on queue \"{}\" from work it is running would never return (waiting: {})",
                          label_, waitCycle(this)));
  if (!isMain_) return syncOnCaller(work, alone);
  // The queued item refers to these locals by reference, so this call must not return before the
  // item has set done.
  std::mutex doneMutex;
  std::condition_variable doneChanged;
  bool done = false;
  std::exception_ptr failure;
  submit({[&] {
            try {
              work();
            } catch (...) {
              failure = std::current_exception();
            }
            // Notifies with the mutex held, so the waiter cannot return and destroy the condition
            // variable while it is still being notified.
            std::lock_guard lock(doneMutex);
            done = true;
            doneChanged.notify_one();
          },
          barrier, nullptr, waitingQueues()});
  const detail::BlockedInWait blocked;
  std::unique_lock lock(doneMutex);
  doneChanged.wait(lock, [&] { return done; });
  if (failure) std::rethrow_exception(failure);
}

// As the platform does, a sync runs its work on the calling thread once the queue gives it its
// turn, so it needs no worker of its own.
void Queue::syncOnCaller(const std::function<void()>& work, bool alone) {
  // The queue keeps only a pointer to this local, so the function must stay here until the turn is
  // granted.
  SyncTurn turn;
  submit({nullptr, alone, &turn, {}});
  {
    std::unique_lock lock(turn.mutex);
    // On an idle queue pump grants the turn within submit, and there is nothing to wait for.
    if (!turn.granted) {
      const detail::BlockedInWait blocked;
      turn.changed.wait(lock, [&] { return turn.granted; });
    }
  }
  // The exception is kept until the turn has been given back; leaving earlier would keep the queue
  // marked as busy and hold up the items behind it.
  std::exception_ptr failure;
  {
    const RunningQueue running({}, this);
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
  }
  {
    std::unique_lock lock(mutex_);
    --running_;
    if (alone) exclusive_ = false;
    pump(lock);
  }
  if (failure) std::rethrow_exception(failure);
}

void Queue::submit(Item item) {
  std::unique_lock lock(mutex_);
  pending_.push_back(std::move(item));
  // Main queue items stay pending until drainMainQueue takes them; the running count and the
  // exclusive flag play no part there.
  if (isMain_) {
    lock.unlock();
    ns::RunLoop::main().wakeUp();
    return;
  }
  pump(lock);
}

// Needs mutex_ held by the caller. It stops at the first item that cannot start, so nothing
// overtakes a barrier. With x, y, a barrier and z pending on an idle concurrent queue, x and y
// start and the count is 2; the barrier starts when the count is back to 0, and z when the barrier
// has finished.
void Queue::pump(std::unique_lock<std::mutex>&) {
  while (!pending_.empty() && !exclusive_) {
    const bool alone = !attributes_.concurrent || pending_.front().barrier;
    if (alone && running_ > 0) break;
    Item item = std::move(pending_.front());
    pending_.pop_front();
    ++running_;
    exclusive_ = alone;
    if (item.turn) {
      // The turn's mutex is taken inside the queue's. The waiter lets go of its turn's mutex
      // before it takes the queue's, so the two are not locked in opposite orders.
      std::lock_guard granting(item.turn->mutex);
      item.turn->granted = true;
      item.turn->changed.notify_one();
      continue;
    }
    // The job holds a reference to the queue, so a queue its owner has dropped still runs its
    // items.
    detail::submitToPool(
        [queue = std::static_pointer_cast<Queue>(self()), item = std::move(item), alone] {
          queue->run(item);
          std::unique_lock relock(queue->mutex_);
          --queue->running_;
          if (alone) queue->exclusive_ = false;
          queue->pump(relock);
        },
        !attributes_.concurrent);
  }
}

void Queue::run(const Item& item) {
  const RunningQueue running(item.waiting, this);
  // The previous class is put back afterwards, because the thread goes on to other work.
  const QoS previous = detail::exchangeCurrentQoS(attributes_.qos == QoS::unspecified ? QoS::defaultClass : attributes_.qos);
  detail::runWorkItem(item.work);
  detail::exchangeCurrentQoS(previous);
}

void Queue::drainMainQueue() {
  // Taken out under the lock and run without it, so an item can submit to this queue; what it adds
  // waits for the next drain.
  std::deque<Item> items;
  {
    std::lock_guard lock(mutex_);
    items.swap(pending_);
  }
  for (const auto& item : items) run(item);
}

bool Queue::hasPendingWork() const {
  std::lock_guard lock(mutex_);
  return !pending_.empty();
}

}  // namespace dispatch
