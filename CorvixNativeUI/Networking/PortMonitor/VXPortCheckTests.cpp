/*
 * Runs port checks against loopback listeners and looks at how often, where and with what error
 * each one answers. Answers gathers the results under a lock while the test thread blocks in
 * waitFor. allEnded then waits for the list of running checks to empty, so that a second answer
 * would have arrived before the final count.
 */
#include "CorvixNativeUI/Networking/PortMonitor/VXPortCheck.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <thread>
#include <vector>

#include "Platform/Dispatch/QoS.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/LoopbackTCPListener.h"

namespace {

using namespace std::chrono_literals;
// An upper limit for waits that normally end much sooner; it only runs out when something fails.
constexpr auto patience = 20s;

// Every answer a check gave, and whether it came on the check's queue.
struct Answers {
  struct Answer {
    bool reachable;
    ns::ErrorRef error;
    bool onQueue;
    std::thread::id thread;
  };
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<Answer> answers;

  // The handler captures this object's address, so the object must outlive the handler's last
  // call.
  VXPortCheck::CompletionHandler handler() {
    return [this](bool reachable, const ns::ErrorRef& error) {
      std::lock_guard lock(mutex);
      // The queue is recognised by its quality of service: answerQueue makes its queues
      // userInitiated, so a handler that finds another level ran elsewhere.
      answers.push_back({reachable, error, dispatch::currentQoS() == dispatch::QoS::userInitiated,
                         std::this_thread::get_id()});
      changed.notify_all();
    };
  }
  // Returns a copy taken under the lock. It can hold fewer than n answers once patience runs out,
  // so callers assert the size before indexing.
  std::vector<Answer> waitFor(std::size_t n) {
    std::unique_lock lock(mutex);
    changed.wait_for(lock, patience, [&] { return answers.size() >= n; });
    return answers;
  }
};

dispatch::QueueRef answerQueue() {
  return dispatch::Queue::make("port-check-answers", {.concurrent = false, .qos = dispatch::QoS::userInitiated});
}

// Waits until no check is left running.
bool allEnded() {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (VXPortCheck::currentPortCheckCount() != 0) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    answerQueue()->sync([] {});
    std::this_thread::yield();
  }
  return true;
}

TEST(VXPortCheckTests, EachCheckAnswersOnceOnItsQueue) {
  LoopbackTCPListener listener;
  // Connections to this port stay pending, which lets the 0.3 second time-out decide that case.
  FullLoopbackTCPListener full;
  const struct {
    const char* what;
    std::string host;
    std::uint16_t port;
    double timeout;
    bool reachable;
    // Domain and code are compared only in rows that expect failure.
    const char* domain;
    std::int64_t code;
  } cases[] = {
      {"an accepting port", "127.0.0.1", listener.port(), 5, true, "", 0},
      {"a closed port", "127.0.0.1", LoopbackTCPListener::closedPort(), 5, false, "NSPOSIXErrorDomain", ECONNREFUSED},
      {"a host that never answers", "127.0.0.1", full.port(), 0.3, false, ns::TCPClientSocket::errorDomain,
       ns::TCPClientSocket::connectTimeout},
      {"a name that does not resolve", "no-such-host.invalid", 22, 5, false, ns::TCPClientSocket::errorDomain,
       ns::TCPClientSocket::hostNotFound},
  };
  // All at once: the checks are independent.
  std::vector<std::unique_ptr<Answers>> answers;
  for (const auto& c : cases) {
    // Held by pointer so that the address captured by the handler stays the same while the vector
    // grows.
    answers.push_back(std::make_unique<Answers>());
    VXPortCheck::connect(c.host, c.port, c.timeout, answerQueue(), answers.back()->handler());
  }
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    const auto got = answers[i]->waitFor(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].reachable, cases[i].reachable);
    EXPECT_TRUE(got[0].onQueue);
    if (cases[i].reachable) {
      EXPECT_EQ(got[0].error, nullptr);
    } else {
      ASSERT_NE(got[0].error, nullptr);
      // A refused connection keeps the system's POSIX error, while the time-out and the failed
      // lookup carry the socket's own domain.
      EXPECT_EQ(got[0].error->domain(), cases[i].domain);
      EXPECT_EQ(got[0].error->code(), cases[i].code);
    }
  }
  EXPECT_TRUE(allEnded());
  // A check leaves the list only after its handler has returned, so the counts are final here. For
  // the accepting port this also shows that the disconnect after the connection gave no second
  // answer.
  for (const auto& a : answers) EXPECT_EQ(a->answers.size(), 1u);
}

// An empty host is refused when the socket starts, a missing queue before a check is even made.
// Both answers come on this thread, so they can be read without the lock.
TEST(VXPortCheckTests, BadArgumentsAnswerBeforeReturningAndNothingHangs) {
  Answers emptyHost, noQueue;
  VXPortCheck::connect("", 22, 5, answerQueue(), emptyHost.handler());
  ASSERT_EQ(emptyHost.answers.size(), 1u);
  EXPECT_FALSE(emptyHost.answers[0].reachable);
  EXPECT_EQ(emptyHost.answers[0].thread, std::this_thread::get_id());
  EXPECT_EQ(emptyHost.answers[0].error->code(), ns::TCPClientSocket::badArgument);
  VXPortCheck::connect("127.0.0.1", 22, 5, nullptr, noQueue.handler());
  ASSERT_EQ(noQueue.answers.size(), 1u);
  EXPECT_FALSE(noQueue.answers[0].reachable);
  VXPortCheck::connect("127.0.0.1", 22, 5, answerQueue(), nullptr);
  // Covers all three calls above: the failed start removed its check, and the other two never
  // listed one.
  EXPECT_EQ(VXPortCheck::currentPortCheckCount(), 0u);

  // No time-out of its own: the connection to a listening port still answers.
  LoopbackTCPListener listener;
  for (const double timeout : {0.0, -1.0, std::nan("")}) {
    Answers answers;
    VXPortCheck::connect("127.0.0.1", listener.port(), timeout, answerQueue(), answers.handler());
    const auto got = answers.waitFor(1);
    ASSERT_EQ(got.size(), 1u) << timeout;
    EXPECT_TRUE(got[0].reachable);
  }
  EXPECT_TRUE(allEnded());
}

// Goes through the registered selector instead of the C++ function, so the conversion of the
// block, queue and numbers is tested too.
TEST(VXPortCheckTests, TheClassMethodTakesABlockAndAQueue) {
  LoopbackTCPListener listener;
  Answers answers;
  objc::send(objc::Value(&VXPortCheck::runtimeClass()), "connectToHost:port:timeout:completionHandlerQueue:completionHandler:",
             "127.0.0.1", listener.port(), 5.0, objc::Value(answerQueue()), objc::to(answers.handler()));
  const auto got = answers.waitFor(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_TRUE(got[0].reachable);
  EXPECT_TRUE(allEnded());
}

}  // namespace
