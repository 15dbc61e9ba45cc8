#include "Platform/WebKit/GLibMainContextSource.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "Platform/Dispatch/Queue.h"

namespace {

using namespace std::chrono_literals;

// GLib's own sources run whenever the main run loop does, with no display or engine involved.
TEST(GLibMainContextSourceTests, GLibTimeoutsAndWorkFromOtherThreadsRunInTheMainLoop) {
  auto& loop = ns::RunLoop::main();
  loop.addEventSource(std::make_shared<ns::GLibMainContextSource>(), ns::RunLoop::commonModes);

  int ticks = 0;
  g_timeout_add(
      5, [](gpointer data) -> gboolean { return ++*static_cast<int*>(data) < 3 ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE; }, &ticks);
  ASSERT_TRUE(loop.runUntil([&] { return ticks == 3; }, 10s));

  // An idle added from another thread, while the loop waits with a distant limit, ends the wait.
  std::atomic<bool> ran{false};
  std::atomic<bool> go{false};
  std::thread adder([&] {
    go.wait(false);
    g_idle_add_once([](gpointer data) { static_cast<std::atomic<bool>*>(data)->store(true); }, &ran);
  });
  dispatch::Queue::main().async([&] {
    go = true;
    go.notify_one();
  });
  const auto start = ns::RunLoop::Clock::now();
  while (!ran && ns::RunLoop::Clock::now() - start < 10s) loop.runMode(ns::RunLoop::defaultMode, start + 60s);
  adder.join();
  EXPECT_TRUE(ran);
  EXPECT_LT(ns::RunLoop::Clock::now() - start, 10s);

  // A GLib callback that runs the main loop itself still sees the main queue's work.
  bool nestedWorkRan = false;
  struct Nested {
    ns::RunLoop& loop;
    bool& workRan;
    bool done = false;
  } nested{loop, nestedWorkRan};
  g_idle_add_once(
      [](gpointer data) {
        auto* n = static_cast<Nested*>(data);
        dispatch::Queue::main().async([n] { n->workRan = true; });
        n->loop.runUntil([n] { return n->workRan; }, 10s);
        n->done = true;
      },
      &nested);
  ASSERT_TRUE(loop.runUntil([&] { return nested.done; }, 10s));
  EXPECT_TRUE(nestedWorkRan);
}

}  // namespace
