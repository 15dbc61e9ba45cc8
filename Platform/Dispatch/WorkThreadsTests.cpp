/*
 * Checks that threads are listed while their work runs, and that they outlive the list. Semaphores
 * hold the work at a known point, so the test can inspect or destroy the list before letting it
 * finish.
 */
#include "Platform/Dispatch/WorkThreads.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
// An upper limit for a failing run; a passing one goes on as soon as it is signalled.
constexpr auto patience = 10s;

TEST(WorkThreadsTests, ListsEachItemsNamedThreadUntilItsWorkIsDone) {
  dispatch::WorkThreads threads;
  constexpr int count = 4;
  dispatch::Semaphore arrived;
  dispatch::Semaphore release;
  for (int i = 0; i < count; ++i)
    threads.start("com.corvix.tests.work-threads", 25, [&] {
      arrived.signal();
      release.wait(patience);
    });
  // After four arrivals every item is inside its work and blocked on release, so none can have
  // left the list.
  for (int i = 0; i < count; ++i) ASSERT_EQ(arrived.wait(patience), 0);
  const auto running = threads.threads();
  ASSERT_EQ(running.size(), static_cast<std::size_t>(count));
  std::set<const ns::Thread*> distinct;
  for (const auto& thread : running) {
    distinct.insert(thread.get());
    EXPECT_EQ(thread->name(), "com.corvix.tests.work-threads");
    EXPECT_EQ(thread->qualityOfService(), 25);
  }
  // The set drops duplicates, so a size of four proves four different threads.
  EXPECT_EQ(distinct.size(), static_cast<std::size_t>(count));

  for (int i = 0; i < count; ++i) release.signal();
  // Removal follows the work on its own thread; nothing announces it.
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (!threads.threads().empty() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  EXPECT_TRUE(threads.threads().empty());
}

TEST(WorkThreadsTests, ThreadsFinishTheirWorkAfterTheListIsGone) {
  dispatch::Semaphore release;
  dispatch::Semaphore done;
  // The optional lets the test destroy the list at a chosen moment.
  std::optional<dispatch::WorkThreads> threads(std::in_place);
  threads->start("gone", -1, [&] {
    release.wait(patience);
    done.signal();
  });
  // The work cannot finish before release is signalled, so the list is gone by the time the thread
  // tries to remove itself.
  threads.reset();
  release.signal();
  EXPECT_EQ(done.wait(patience), 0);
}

}  // namespace
