/*
 * Checks that methods and classes registered after messages have already been sent are found,
 * first on one thread and then with eight threads sending during the registration. Both tests
 * extend the base class and look through a subclass as well, so a stale cache on either level
 * would show. Each test adds a selector that the other does not use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace objc {
namespace {

class TestCounter : public Object {
 public:
  OBJC_OBJECT
  std::int64_t increment(std::int64_t n) const { return n + 1; }
};

// Registers no methods of its own, so whatever its instances answer from these tests is inherited.
class TestDeepCounter final : public TestCounter {
 public:
  OBJC_OBJECT
};

OBJC_CLASS(TestCounter, "TestCounter", .alloc = allocate<TestCounter>,
           .instanceMethods = {{"increment:", &TestCounter::increment}});
OBJC_CLASS(TestDeepCounter, "TestDeepCounter", .alloc = allocate<TestDeepCounter>, .superclass = "TestCounter");

// A method added after the class has been sent to, as a category loaded late would add it.
struct LateMethod {
  // The receiver comes as the first parameter; the selector's argument follows it.
  static std::int64_t twice(const TestCounter&, std::int64_t n) { return 2 * n; }
};

TEST(ClassTests, AMethodAddedAfterTheFirstSendIsFoundThroughTheSubclassesToo) {
  const Value deep(std::make_shared<TestDeepCounter>());
  EXPECT_EQ(send<std::int64_t>(deep, "increment:", 1), 2);  // builds the caches
  EXPECT_FALSE(respondsToSelector(deep, "testTwice:"));
  const CategoryRegistration late{{.className = "TestCounter", .instanceMethods = {{"testTwice:", &LateMethod::twice}}}};
  EXPECT_TRUE(respondsToSelector(deep, "testTwice:"));
  EXPECT_EQ(send<std::int64_t>(deep, "testTwice:", 21), 42);
  const auto own = TestCounter::runtimeClass().instanceSelectors();
  EXPECT_NE(std::find(own.begin(), own.end(), Selector("testTwice:")), own.end());
  // The subclass answers the new selector yet lists nothing, because only methods registered on
  // the class itself are reported.
  EXPECT_TRUE(TestDeepCounter::runtimeClass().instanceSelectors().empty());
}

struct LateClassMethod {
  static std::int64_t answer(const TestCounter&) { return 42; }
};

TEST(ClassTests, EightThreadsSendToSharedObjectsWhileAClassIsRegisteredLate) {
  const std::vector<Value> shared{Value(std::make_shared<TestCounter>()), Value(std::make_shared<TestDeepCounter>())};
  constexpr int threads = 8;
  std::atomic<int> started{0}, sawLateMethod{0};
  std::atomic<bool> registered{false}, failed{false};
  std::vector<std::thread> senders;
  for (int t = 0; t < threads; ++t)
    senders.emplace_back([&, t] {
      static const Selector increment("increment:");
      bool counted = false, seen = false;
      // Bounds the loop, so a thread that never finds the method still ends and the count below
      // fails instead of join() hanging.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      for (std::int64_t n = 0; !seen && std::chrono::steady_clock::now() < deadline; ++n) {
        // Alternates between the two objects, with neighbouring threads out of step: at n = 0
        // thread 0 takes the first and thread 1 the second.
        const Value& receiver = shared[static_cast<std::size_t>(n + t) % shared.size()];
        if (send<std::int64_t>(receiver, increment, n) != n + 1) failed = true;
        // Counted after the first send, so the registration starts only when all eight threads
        // have sent once.
        if (!counted) {
          counted = true;
          ++started;
        }
        // Once the registration is done, the new method must be found by every thread.
        if (registered.load() && respondsToSelector(receiver, "testLateAnswer")) {
          if (send<std::int64_t>(receiver, "testLateAnswer") != 42) failed = true;
          // Ends the loop, so a thread adds at most one to the total compared with 8.
          seen = true;
          ++sawLateMethod;
        }
      }
    });
  while (started.load() < threads) std::this_thread::yield();

  const ClassRegistration lateClass{{.name = "TestLateCounter", .superclass = "TestCounter"}};
  const CategoryRegistration lateMethod{
      {.className = "TestCounter", .instanceMethods = {{"testLateAnswer", &LateClassMethod::answer}}}};
  // Set only after both registrations are constructed; a thread that reads true may therefore rely
  // on the method being there.
  registered = true;
  for (auto& s : senders) s.join();

  EXPECT_FALSE(failed.load());
  EXPECT_EQ(sawLateMethod.load(), threads);
  EXPECT_EQ(lateClass.cls().superclass(), &TestCounter::runtimeClass());
}

}  // namespace
}  // namespace objc
