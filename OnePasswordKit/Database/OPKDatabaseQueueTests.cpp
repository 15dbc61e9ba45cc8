/*
 * Checks where work runs when a database object offers two queues, one or none, and what happens
 * when the work raises. The database objects are fakes that answer just the queue selectors a test
 * names, so each branch of the queue look-up can be reached. Work records its queue or thread in
 * locals of the test, which can be read straight after the call because the call waits.
 */
#include "OnePasswordKit/Database/OPKDatabaseQueue.h"

#include <thread>

#include "OnePasswordKit/Database/testdata/DatabaseTesting.h"
#include "Platform/Dispatch/OperationQueue.h"
#include "Platform/ObjC/Exception.h"

namespace {

class OPKDatabaseQueueTests : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { loadFakeFrameworks(false); }
};

// A database object offering the queues named, each its own.
objc::Ref<FakeOnePasswordObject> databaseOffering(const std::vector<std::string>& selectors,
                                                  std::vector<ns::OperationQueueRef>& queues) {
  auto database = FakeOnePasswordObject::make("OP4Database", selectors);
  for (const auto& selector : selectors) {
    auto queue = ns::OperationQueue::make();
    // One operation at a time, so nested work that was queued and waited for would hang the test
    // instead of passing unnoticed.
    queue->setMaxConcurrentOperationCount(1);
    database->answer(selector, objc::Value(queue));
    // Queues are kept in the order of the selectors, so index 0 belongs to the first one named.
    queues.push_back(queue);
  }
  return database;
}

TEST_F(OPKDatabaseQueueTests, WorkRunsOnTheDatabasesQueuePreferringDbOperationQueue) {
  std::vector<ns::OperationQueueRef> queues;
  const auto database = databaseOffering({"dbOperationQueue", "queue"}, queues);
  ns::OperationQueueRef ranOn, nestedOn;
  std::thread::id thread;
  performOnDatabaseQueue(objc::Value(database), [&] {
    ranOn = ns::OperationQueue::currentQueue();
    thread = std::this_thread::get_id();
    // Already on the queue: runs at once rather than waiting for itself.
    performOnDatabaseQueue(objc::Value(database), [&] { nestedOn = ns::OperationQueue::currentQueue(); });
  });
  EXPECT_EQ(ranOn, queues[0]);
  EXPECT_EQ(nestedOn, queues[0]);
  // The caller's own thread must not have run the work, which shows that it really went through
  // the queue.
  EXPECT_NE(thread, std::this_thread::get_id());

  std::vector<ns::OperationQueueRef> onlyQueue;
  const auto older = databaseOffering({"queue"}, onlyQueue);
  performOnDatabaseQueue(objc::Value(older), [&] { ranOn = ns::OperationQueue::currentQueue(); });
  EXPECT_EQ(ranOn, onlyQueue[0]);
}

TEST_F(OPKDatabaseQueueTests, WithoutAQueueTheWorkRunsAtOnceOnTheCallersThread) {
  std::vector<ns::OperationQueueRef> none;
  const auto wrongKind = FakeOnePasswordObject::make("OP4Database", {"queue"});
  wrongKind->answer("queue", "not a queue");
  // Three ways to have no queue: an object answering neither selector, one whose queue is a
  // string, and nil.
  for (const objc::Value& database : {objc::Value(databaseOffering({}, none)), objc::Value(wrongKind), objc::Value()}) {
    std::thread::id thread;
    performOnDatabaseQueue(database, [&] { thread = std::this_thread::get_id(); });
    EXPECT_EQ(thread, std::this_thread::get_id());
  }
}

TEST_F(OPKDatabaseQueueTests, WhatTheWorkRaisesIsRaisedOnTheCallersThread) {
  std::vector<ns::OperationQueueRef> queues;
  const auto database = databaseOffering({"dbOperationQueue"}, queues);
  EXPECT_THROW(performOnDatabaseQueue(objc::Value(database), [] { throw ns::Exception("NSGenericException", "db"); }),
               ns::Exception);
  // The queue must still take work after an operation has raised.
  int ran = 0;
  performOnDatabaseQueue(objc::Value(database), [&] { ++ran; });
  EXPECT_EQ(ran, 1);
}

}  // namespace
