/*
 * Finds the operation queue of a database object and runs work on it while the caller waits. The
 * exported function turns bridge handles into values and then takes the same path, handing back an
 * exception instead of letting it cross the C boundary.
 */
#include "OnePasswordKit/Database/OPKDatabaseQueue.h"

#include "Platform/Dispatch/OperationQueue.h"
#include "Platform/ObjC/Block.h"
#include "Platform/ObjC/BridgeHandles.h"
#include "Platform/ObjC/Send.h"

namespace {

ns::OperationQueueRef queueOf(const objc::Value& database) {
  static const objc::Selector dbOperationQueue("dbOperationQueue");
  static const objc::Selector queue("queue");
  if (database.isNil()) return nullptr;
  objc::Value answer;
  if (objc::respondsToSelector(database, dbOperationQueue))
    answer = objc::sendv(database, dbOperationQueue, {});
  else if (objc::respondsToSelector(database, queue))
    answer = objc::sendv(database, queue, {});
  const auto* object = answer.object();
  // An answer that is no object, or an object of another class, counts as no queue.
  return object ? std::dynamic_pointer_cast<ns::OperationQueue>(*object) : nullptr;
}

}  // namespace

void performOnDatabaseQueue(const objc::Value& database, const std::function<void()>& work) {
  const auto queue = queueOf(database);
  // Waiting on a serial queue from one of its own operations would never end, so nested work runs
  // directly.
  if (!queue || ns::OperationQueue::currentQueue() == queue) {
    work();
    return;
  }
  queue->addOperationAndWait(work);
}

extern "C" vx_value* performOnDatabaseQueue(vx_value* database, vx_value* block) {
  return objc::exceptionRaisedBy("performOnDatabaseQueue", [&] {
    const objc::Value target = objc::valueOfHandle(database, "performOnDatabaseQueue");
    const objc::Value work = objc::valueOfHandle(block, "performOnDatabaseQueue");
    const objc::BlockRef* code = work.block();
    // A handle that holds no block runs nothing.
    if (!code) return;
    performOnDatabaseQueue(target, [&] { (**code)({}); });
  });
}
