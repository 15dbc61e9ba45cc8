#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/Dispatch/QoS.h"
#include "Platform/ObjC/Object.h"

namespace dispatch {

class Group;
class Queue;
struct SyncTurn;
using GroupRef = std::shared_ptr<Group>;
using QueueRef = std::shared_ptr<Queue>;

struct QueueAttributes {
  bool concurrent = false;
  QoS qos = QoS::unspecified;
  // The position within the class, 0 down to -15. Recorded only: work is not ordered by it.
  int relativePriority = 0;
};

// A dispatch queue: serial (one item at a time, in submission order) or concurrent (items at the
// same time, barriers alone). Work runs on the shared workers; the main queue's work runs on the
// main thread whenever the main run loop passes in a common mode.
class Queue : public objc::Object {
 public:
  using Attributes = QueueAttributes;

  static QueueRef make(std::string label, Attributes attributes = {});
  static Queue& main();
  // The concurrent queue of a class, shared by the process.
  static Queue& global(QoS qos = QoS::defaultClass);

  Queue(std::string label, Attributes attributes, bool isMain);
  OBJC_OBJECT
  std::string description() const override;

  const std::string& label() const { return label_; }
  QoS qos() const { return attributes_.qos; }
  int relativePriority() const { return attributes_.relativePriority; }
  bool isConcurrent() const { return attributes_.concurrent; }

  void async(std::function<void()> work);
  void async(const GroupRef& group, std::function<void()> work);
  // Runs the work and returns when it has finished; an exception it throws reaches the caller.
  // Work of other queues runs on the calling thread, in the queue's turn. Waiting on a queue whose
  // work runs or waits for the caller (A -> B -> A) would never end: a programming error.
  void sync(const std::function<void()>& work);
  // On a concurrent queue the work runs alone, after the items before it and before those after it.
  void asyncBarrier(std::function<void()> work);
  void syncBarrier(const std::function<void()>& work);
  void asyncAfter(std::chrono::steady_clock::duration delay, std::function<void()> work);

  // The main queue's items present now, run on the calling (main) thread by the main run loop.
  void drainMainQueue();
  bool hasPendingWork() const;

 private:
  struct Item {
    std::function<void()> work;
    bool barrier;
    // A sync's turn: the waiting thread runs the work itself.
    SyncTurn* turn;
    // The queues held up by the sync that submitted the item, for main-queue work.
    std::vector<const Queue*> waiting;
  };
  void submit(Item item);
  void pump(std::unique_lock<std::mutex>& lock);
  void run(const Item& item);
  void syncItem(const std::function<void()>& work, bool barrier);
  void syncOnCaller(const std::function<void()>& work, bool alone);

  const std::string label_;
  const Attributes attributes_;
  const bool isMain_;
  mutable std::mutex mutex_;
  std::deque<Item> pending_;
  std::size_t running_ = 0;
  bool exclusive_ = false;
};

}  // namespace dispatch
