/*
 * Checks that using a user-interface object off the main thread stops the program with a message
 * naming class and member, and that work handed to the main loop passes. The failing uses are
 * death tests: they run in a child process, whose error output is matched against a pattern.
 */
#include "Platform/AppKit/MainThreadChecker.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Control.h"
#include "Platform/AppKit/TabViewItem.h"
#include "Platform/AppKit/Window.h"
#include "Platform/ObjC/Send.h"

namespace {

// Runs the use on a thread of its own and waits for it.
void offTheMainThread(const std::function<void()>& use) { std::thread(use).join(); }

// Skipped where the check is compiled out, since the uses would then return normally. The
// "threadsafe" style runs the test binary afresh for each death test instead of only forking,
// which suits statements that start threads.
class MainThreadCheckerDeathTests : public testing::Test {
 protected:
  void SetUp() override {
    if (!ns::checksMainThread) GTEST_SKIP() << "this build does not check the thread of user-interface objects";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
};

// The brackets hold the receiver's runtime class and the parentheses the C++ class that declares
// the member: frame() on a control gives NSControl but ns::View::frame. The messages are regular
// expressions, hence the escaped brackets.
TEST_F(MainThreadCheckerDeathTests, AUseOffTheMainThreadStopsNamingTheReceiversClassAndTheMember) {
  struct Case {
    std::function<void()> use;
    std::string message;
  };
  const Case cases[] = {
      {[] { ns::View::make()->setFrame({{0, 0}, {10, 10}}); }, R"(-\[NSView setFrame\] \(ns::View::setFrame\))"},
      {[] { ns::Control::make()->frame(); }, R"(-\[NSControl frame\] \(ns::View::frame\))"},
      {[] { ns::Control::make()->setStringValue("text"); }, R"(-\[NSControl setStringValue\])"},
      {[] { ns::Cell::make()->setState(1); }, R"(-\[NSCell setState\])"},
      {[] { ns::TabViewItem::make(objc::Value("tab"))->label(); }, R"(-\[NSTabViewItem label\])"},
      {[] { ns::Application::shared()->keyWindow(); }, R"(-\[NSApplication keyWindow\])"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_DEATH(offTheMainThread(c.use), "UI API called on a background thread: " + c.message);
  }
}

// A send by selector name ends in the same C++ member, so the message reads setTitle without the
// selector's colon.
TEST_F(MainThreadCheckerDeathTests, ASendFromTheManagedSideIsCheckedAsWell) {
  const auto window = ns::Window::make({{0, 0}, {200, 100}});
  EXPECT_DEATH(offTheMainThread([&] { objc::send(window, "setTitle:", "Sessions"); }),
               R"(-\[NSWindow setTitle\] \(ns::Window::setTitle\))");
  // The death happened in the child process, so this process still has its window to close.
  window->close();
}

// Outside the fixture, so it also runs in builds without the check. The other thread only queues
// the closure; the view is read once runUntil turns the loop on this thread.
TEST(MainThreadCheckerTests, TheMainThreadAndWorkForwardedToItPass) {
  const auto view = ns::View::make();
  view->setHidden(true);
  bool ran = false;
  // Queuing work for the main loop is what other threads may do.
  offTheMainThread([&] { ns::Application::shared()->performOnMainLoop([&] { ran = view->isHidden(); }); });
  EXPECT_TRUE(ns::Application::shared()->runUntil([&] { return ran; }, 10));
}

}  // namespace
