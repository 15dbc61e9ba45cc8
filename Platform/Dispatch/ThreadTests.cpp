/*
 * Checks a thread's name, quality of service, main-thread identity and single start. Where a test
 * looks at things from inside the new thread, the body writes captured locals and signals a
 * semaphore as its last step. The test thread reads those locals after its wait returns 0, so the
 * semaphore orders the two sides.
 */
#include "Platform/Dispatch/Thread.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <array>
#include <atomic>
#include <chrono>
#include <string>

#include "Platform/Dispatch/QoS.h"
#include "Platform/Dispatch/Semaphore.h"

namespace {

using namespace std::chrono_literals;

TEST(ThreadTests, AThreadKeepsItsWholeNameAndClassWhileTheKernelGetsAShortName) {
  const std::string name = "com.corvix.queue.ünïcode.long";
  std::string seenName;
  std::string kernelName;
  dispatch::QoS seenQoS = dispatch::QoS::unspecified;
  bool seenMain = true;
  dispatch::Semaphore done;
  auto thread = ns::Thread::make([&] {
    seenName = ns::Thread::current()->name();
    std::array<char, 32> buffer{};
    pthread_getname_np(pthread_self(), buffer.data(), buffer.size());
    kernelName = buffer.data();
    seenQoS = dispatch::currentQoS();
    seenMain = ns::Thread::isMainThread() || ns::Thread::current()->isMain();
    done.signal();
  });
  thread->setName(name);
  // Name and class are set before start, because the body reads both as soon as it runs.
  thread->setQualityOfService(33);
  EXPECT_FALSE(thread->isExecuting());
  thread->start();
  // Zero means the signal came before the timeout. The comparisons below depend on it, since the
  // body is what fills the locals.
  ASSERT_EQ(done.wait(10s), 0);
  EXPECT_EQ(seenName, name);
  // The first 15 bytes are "com.corvix.queu", all ASCII, so the cut does not touch the two-byte
  // letters further on.
  EXPECT_EQ(kernelName, name.substr(0, 15));
  EXPECT_EQ(seenQoS, dispatch::QoS::userInteractive);
  EXPECT_FALSE(seenMain);
  EXPECT_EQ(thread->qualityOfService(), 33);
}

TEST(ThreadTests, TheKernelNameIsCutAtACharacterBoundary) {
  // Fourteen ASCII letters, then a two-byte character at bytes 14 and 15. A cut at 15 bytes would
  // keep half of it, so the expected name stops at 14.
  const std::string name = "abcdefghijklmn\xC3\xBC-tail";
  std::string kernelName;
  dispatch::Semaphore done;
  auto thread = ns::Thread::make([&] {
    std::array<char, 32> buffer{};
    pthread_getname_np(pthread_self(), buffer.data(), buffer.size());
    kernelName = buffer.data();
    done.signal();
  });
  thread->setName(name);
  thread->start();
  ASSERT_EQ(done.wait(10s), 0);
  EXPECT_EQ(kernelName, "abcdefghijklmn");
}

TEST(ThreadTests, QualityOfServiceValuesReadBackWithTheDefaultClassAsMinusOne) {
  // 21 and the unlisted 40 both fall into the default class, which reads back as -1.
  const std::array<std::pair<std::int64_t, std::int64_t>, 7> cases{{
      {9, 9}, {17, 17}, {21, -1}, {25, 25}, {33, 33}, {-1, -1}, {40, -1}}};
  for (const auto& [set, expected] : cases) {
    auto thread = ns::Thread::make([] {});
    thread->setQualityOfService(set);
    EXPECT_EQ(thread->qualityOfService(), expected) << set;
  }
}

TEST(ThreadTests, TheTestThreadIsTheMainThread) {
  EXPECT_TRUE(ns::Thread::isMainThread());
  EXPECT_EQ(ns::Thread::current(), ns::Thread::mainThread());
  EXPECT_TRUE(ns::Thread::current()->isMain());
}

TEST(ThreadDeathTests, StartingTwiceIsAProgrammingError) {
  // The statement runs in a child process, which leaves the test process without the extra
  // threads; the text must match what the child writes to stderr.
  EXPECT_DEATH(
      {
        auto thread = ns::Thread::make([] {});
        thread->start();
        thread->start();
      },
      "started only once");
}

}  // namespace
