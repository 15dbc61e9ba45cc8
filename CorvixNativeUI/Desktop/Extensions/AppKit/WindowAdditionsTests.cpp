/*
 * Checks the window additions through both their native and their selector forms, against windows
 * built by the platform layer. The fixture supplies a fresh window for each test and afterwards
 * resets the application and the clock, which are shared by the whole process. The tests cover the
 * shake path, focus after editing, the title bar views and separator, centring, and full screen
 * toggling with its observer. One test replaces the container's separator methods with raising
 * ones, and the closing test checks how raised key-value errors are turned into results.
 */
#include "CorvixNativeUI/Desktop/Extensions/AppKit/WindowAdditions.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/Alerts/FullScreen/VXFullScreenStateTrackingWindowObserver.h"
#include "CorvixNativeUI/Core/Extensions/VXObjC.h"
#include "Platform/AppKit/Application.h"
#include "Platform/Dispatch/Clock.h"
#include "Platform/AppKit/KeyframeAnimation.h"
#include "Platform/AppKit/TitlebarViews.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/KeyValueCoding.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace {

using ns::Point;
using ns::Rect;
using ns::Window;

class WindowAdditionsTests : public ::testing::Test {
 protected:
  void TearDown() override {
    // The application and the clock outlive a test; without the reset, virtual time switched on in
    // one would still run in the next.
    ns::Application::shared()->reset();
    ns::Clock::shared().reset();
  }
  // The origin of 100 and the width of 500 are what the shake figures below are worked out from.
  objc::Ref<Window> window_ = Window::make({100, 100, 500, 300});
};

// Answers an empty path when no animation is installed, so a missing shake fails on the path's
// size.
std::vector<Point> shakePath(const Window& window) {
  const auto& animations = window.animations();
  const auto it = animations.find("frameOrigin");
  if (it == animations.end()) return {};
  return std::dynamic_pointer_cast<ns::KeyframeAnimation>(*it->second.object())->path();
}

TEST_F(WindowAdditionsTests, AShakeIsAClosedSidewaysPathAndTheWindowStaysPut) {
  objc::send(objc::Value(window_), "vx_shake");
  const auto path = shakePath(*window_);
  ASSERT_EQ(path.size(), 10u);
  EXPECT_EQ(path.front(), (Point{100, 100}));
  EXPECT_EQ(path.back(), (Point{100, 100}));
  // The first and last points are the resting place. Between them odd indices are the left swings
  // and even ones the right.
  for (std::size_t i = 1; i + 1 < path.size(); ++i) {
    EXPECT_NEAR(path[i].x, i % 2 ? 82.5 : 117.5, 1e-4) << i;
    // 0.035f widened to double is not exactly 0.035, so the offset misses 17.5 by a hair: within
    // 1e-4 but not equal. Computing in double throughout would fail here.
    EXPECT_NE(path[i].x, i % 2 ? 82.5 : 117.5) << "the vigour is single precision";
    EXPECT_EQ(path[i].y, 100);
  }
  const auto animation = std::dynamic_pointer_cast<ns::KeyframeAnimation>(*window_->animations().at("frameOrigin").object());
  EXPECT_EQ(animation->duration(), 0.55);
  EXPECT_EQ(window_->frame().origin, (Point{100, 100}));

  // Without shakes the path still has its start and its closing point, two equal ones.
  for (const std::int64_t none : {0, -3}) {
    vx_shake(*window_, none, 0.2, 0.5f);
    EXPECT_EQ(shakePath(*window_), (std::vector<Point>{{100, 100}, {100, 100}})) << none;
  }
}

TEST_F(WindowAdditionsTests, EndingEditingGracefullyCommitsAndKeepsTheFocus) {
  const auto field = ns::TextField::make({10, 10, 200, 22});
  // The field has to be in the window before it can become its first responder.
  window_->contentView()->addSubview(field);
  ASSERT_TRUE(window_->makeFirstResponder(field));
  // The text goes into the field editor; the field's own value takes it up when the editing ends,
  // which is what the check of stringValue below relies on.
  vx_firstResponderTextView(*window_)->insertText("typed");
  EXPECT_TRUE(vx_isTextFieldFirstResponder(*window_, field));
  objc::send(objc::Value(window_), "vx_endEditingGracefully");
  EXPECT_EQ(field->stringValue(), "typed");
  EXPECT_EQ(vx_firstResponderTextField(*window_), field);
  EXPECT_TRUE(objc::send<bool>(objc::Value(window_), "vx_isTextFieldFirstResponder:", objc::Value(field)));

  // Edited in another window, the field is not this window's first responder.
  const auto other = Window::make({0, 0, 100, 100});
  EXPECT_FALSE(vx_isTextFieldFirstResponder(*other, field));
  EXPECT_FALSE(vx_isTextViewFirstResponder(*other, vx_firstResponderTextView(*window_)));
  EXPECT_TRUE(vx_isTextViewFirstResponder(*window_, vx_firstResponderTextView(*window_)));

  // With nothing focused there is no control to return to, so the window itself remains the first
  // responder.
  other->makeFirstResponder(nullptr);
  vx_endEditingGracefully(*other);
  EXPECT_EQ(other->firstResponder(), other);
  EXPECT_EQ(vx_firstResponderTextField(*other), nullptr);
}

TEST_F(WindowAdditionsTests, TheTitleBarsViewsAndItsSeparator) {
  const objc::Value window(window_);
  const auto container = vx_titlebarContainerView(*window_);
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(container->objcClass().name(), "NSTitlebarContainerView");
  EXPECT_EQ(container->superview(), window_->contentView()->superview());
  EXPECT_EQ(objc::send(window, "vx_titlebarView").object()->get(), vx_titlebarView(*window_).get());
  EXPECT_EQ(vx_titlebarView(*window_)->objcClass().name(), "NSTitlebarView");
  EXPECT_TRUE(objc::send<bool>(window, "vx_drawsBottomSeparator"));
  objc::send(window, "setVx_drawsBottomSeparator:", false);
  EXPECT_FALSE(vx_drawsBottomSeparator(*window_));
  // Asks the container directly, because the getter alone could not tell a stored value from its
  // fallback.
  EXPECT_FALSE(std::static_pointer_cast<ns::TitlebarContainerView>(container)->drawsBottomSeparator());
  vx_setDrawsBottomSeparator(*window_, true);
  EXPECT_TRUE(vx_drawsBottomSeparator(*window_));

  // A borderless window has no title bar: the lookups give null, the setter does nothing and the
  // getter falls back to true.
  const auto plain = Window::make({0, 0, 100, 100}, Window::borderless);
  EXPECT_EQ(vx_titlebarContainerView(*plain), nullptr);
  EXPECT_EQ(vx_titlebarView(*plain), nullptr);
  vx_setDrawsBottomSeparator(*plain, false);
  EXPECT_TRUE(vx_drawsBottomSeparator(*plain));
}

TEST_F(WindowAdditionsTests, CentringFollowsTheParentsMiddle) {
  const auto parent = Window::make({0, 0, 800, 600}, Window::borderless);
  // The parent's middle is 1000 + 400 = 1400 and -50 + 300 = 250; less half the child's size, 150
  // and 50, that leaves 1250 and 200.
  parent->setFrameOrigin({1000, -50});
  const auto child = Window::make({0, 0, 300, 100}, Window::borderless);
  objc::send(objc::Value(child), "vx_centerRelativeToParent:", objc::Value(parent));
  EXPECT_EQ(child->frame(), (Rect{1250, 200, 300, 100}));
}

TEST_F(WindowAdditionsTests, TogglingFullScreenWaitsForTheWindowsAnswer) {
  const objc::Value window(window_);
  EXPECT_TRUE(objc::send<bool>(window, "vx_toggleFullScreenSynchronously:", objc::Value()));
  EXPECT_TRUE(vx_isInFullScreenMode(*window_));
  // Pins the bit's numeric value, which the predicate cannot do since it tests the named constant.
  EXPECT_EQ(window_->styleMask() & 16384, 16384u);
  EXPECT_TRUE(vx_toggleFullScreenSynchronously(*window_, objc::Value()));
  EXPECT_FALSE(objc::send<bool>(window, "vx_isInFullScreenMode"));

  // A refused toggle must answer false and leave the style mask without the full screen bit.
  window_->setFullScreenAnswer(Window::FullScreenAnswer::fails);
  EXPECT_FALSE(vx_toggleFullScreenSynchronously(*window_, objc::Value()));
  EXPECT_FALSE(vx_isInFullScreenMode(*window_));

  // A window that never answers: the limit runs on the model's clock, moved on by the loop itself.
  window_->setFullScreenAnswer(Window::FullScreenAnswer::ignores);
  ns::Clock::shared().useVirtualTime(true);
  // Both blocks are queued before the toggle because it does not return until the wait is over.
  // The first adds 3.9 seconds and the second brings the sum to 4.1, past the 4.0 checked below.
  ns::RunLoop::main().perform([] { ns::Clock::shared().advance(3.9); });
  ns::RunLoop::main().perform([] { ns::Clock::shared().advance(0.2); });
  EXPECT_FALSE(vx_toggleFullScreenSynchronously(*window_, objc::Value()));
  EXPECT_GE(ns::Clock::shared().now(), 4.0);
}

TEST_F(WindowAdditionsTests, TheObserverFollowsEachPhaseAndHandSetStatesCallNobody) {
  // Declared before the observer, whose callback holds it by reference, so that it is destroyed
  // after it.
  std::vector<std::int64_t> states;
  const auto observer =
      VXFullScreenStateTrackingWindowObserver::make(window_, [&](std::int64_t state) { states.push_back(state); });
  // A state set by hand is stored but not reported, hence the empty list.
  observer->setFullScreenState(3);
  EXPECT_TRUE(states.empty());
  EXPECT_EQ(observer->fullScreenState(), 3);
  window_->toggleFullScreen({});
  window_->toggleFullScreen({});
  // Phases arrive through the run loop, so it is run until four have come; the ten seconds only
  // bound a failing run.
  ns::RunLoop::main().runUntil([&] { return states.size() >= 4; }, std::chrono::seconds(10));
  EXPECT_EQ(states, (std::vector<std::int64_t>{1, 2, 3, 4}));
  EXPECT_EQ(observer->fullScreenState(), 4);
  EXPECT_EQ(makeVXWindowFullScreenState(7), std::nullopt);
  EXPECT_EQ(makeVXWindowFullScreenState(-1), std::nullopt);
  // Another window's phases are not this observer's.
  Window::make({0, 0, 10, 10})->toggleFullScreen({});
  // The predicate is never true, so the loop runs its full 20 ms and gives a stray report time to
  // arrive before the count is checked.
  ns::RunLoop::main().runUntil([] { return false; }, std::chrono::milliseconds(20));
  EXPECT_EQ(states.size(), 4u);
}

// Last in this file: it changes the container's class for the rest of the process.
TEST_F(WindowAdditionsTests, ASeparatorWhoseKeyValueCodingRaisesReadsYesAndNothingEscapes) {
  // Static, so the registration object lasts until the process ends and not just for this test.
  static const objc::CategoryRegistration raising{{
      .className = "NSTitlebarContainerView",
      .instanceMethods =
          {
              {"drawsBottomSeparator",
               [](const ns::View&) -> bool { throw ns::Exception("NSInternalInconsistencyException", "gone"); }},
              {"setDrawsBottomSeparator:",
               [](ns::View&, bool) { throw ns::Exception("NSInternalInconsistencyException", "gone"); }},
          },
  }};
  // Shows first that the raise does reach an unguarded caller; otherwise the checks that nothing
  // escapes would prove little.
  EXPECT_THROW(ns::valueForKey(objc::Value(vx_titlebarContainerView(*window_)), "drawsBottomSeparator"), ns::Exception);
  EXPECT_NO_THROW(vx_setDrawsBottomSeparator(*window_, false));
  // The write of false failed and the read fails too, which leaves the fallback of true.
  EXPECT_TRUE(vx_drawsBottomSeparator(*window_));
  EXPECT_TRUE(objc::send<bool>(objc::Value(window_), "vx_drawsBottomSeparator"));
}

TEST(KeyValueCodingTests, AnUnknownKeyRaisesAndTheErrorCatcherTurnsItIntoAnError) {
  const auto window = Window::make({0, 0, 10, 10});
  EXPECT_EQ(objc::send<std::string>(objc::Value(window), "valueForKey:", "title"), "");
  objc::send(objc::Value(window), "setValue:forKey:", "Named", "title");
  EXPECT_EQ(window->title(), "Named");
  // One well-formed but unknown name, then an empty key and keys that are no plain property names;
  // they must all raise the same exception.
  for (const char* key : {"noSuchKey", "", "title:", "1title", "a.b"}) {
    const auto caught = VXObjC::catchException([&] { ns::valueForKey(objc::Value(window), key); });
    // A result that tests false means the block raised, and the error's domain then carries the
    // exception's name.
    ASSERT_FALSE(caught) << key;
    EXPECT_EQ(caught.error()->domain(), "NSUnknownKeyException") << key;
    EXPECT_FALSE(VXObjC::catchException([&] { ns::setValueForKey(objc::Value(window), objc::Value(1), key); }));
  }
  // This test runs outside the fixture, so it has to reset the application itself.
  ns::Application::shared()->reset();
}

}  // namespace
