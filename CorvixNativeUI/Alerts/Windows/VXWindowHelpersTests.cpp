/*
 * Exercises the toolbar, window, alignment and theme helpers, largely by sending messages, so the
 * registered selectors are tested along with the C++ methods behind them. The window tests put a
 * button in a fresh window, move the focus and look at what the delegate was told. The toolbar
 * test runs one table of masks, and the last two tests compare fixed values.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CorvixNativeUI/Alerts/Theme/VXUITheme.h"
#include "CorvixNativeUI/Alerts/Windows/VXAppKitUtils.h"
#include "CorvixNativeUI/Alerts/Windows/VXFirstResponderTrackingWindow.h"
#include "CorvixNativeUI/Alerts/Windows/VXToolbar.h"
#include "Platform/AppKit/Button.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

using objc::Ref;

// A delegate that records each first-responder message it is sent.
class RecordingWindowDelegate final : public objc::Object {
 public:
  OBJC_OBJECT
  void didChange(const Ref<ns::Window>& window, const objc::Value& responder) {
    windows.push_back(window);
    responders.push_back(responder);
  }
  // Index i of both vectors describes the same message, because didChange appends to the two
  // together.
  std::vector<Ref<ns::Window>> windows;
  std::vector<objc::Value> responders;
};

// Ties the selector to didChange. A delegate class without such an entry is one the window leaves
// alone, which the second test relies on.
OBJC_CLASS(RecordingWindowDelegate, "VXWindowHelpersTestsDelegate",
           .instanceMethods = {{"window:didChangeFirstResponder:", &RecordingWindowDelegate::didChange}});

namespace {

// A button that never takes the focus.
class RefusingButton final : public ns::Button {
 public:
  bool becomeFirstResponder() override { return false; }
};

Ref<VXFirstResponderTrackingWindow> makeWindow() {
  const auto window = objc::send<Ref<VXFirstResponderTrackingWindow>>(
      objc::Value(objc::getClass("VXFirstResponderTrackingWindow")), "initWithContentRect:styleMask:backing:defer:screen:",
      ns::Rect{0, 0, 200, 100}, std::uint64_t{ns::Window::titled}, std::uint64_t{2}, false, objc::Value());
  // EXPECT is used because the ASSERT macros return void and cannot stand in a function that
  // returns a value. A null window is therefore still returned to the test.
  EXPECT_NE(window, nullptr);
  return window;
}

TEST(VXFirstResponderTrackingWindowTests, TellsTheDelegateOfEverySuccessfulChangeOnly) {
  const auto window = makeWindow();
  const auto delegate = std::make_shared<RecordingWindowDelegate>();
  window->setDelegate(delegate);
  const auto button = ns::Button::make({0, 0, 50, 20});
  const auto refusing = std::make_shared<RefusingButton>();
  window->contentView()->addSubview(button);
  window->contentView()->addSubview(refusing);

  // The refused change is tried first, while the list is still empty, so the next check shows that
  // a failure reports nothing.
  EXPECT_FALSE(objc::send<bool>(objc::Value(window), "makeFirstResponder:", refusing));
  EXPECT_TRUE(delegate->responders.empty());

  EXPECT_TRUE(objc::send<bool>(objc::Value(window), "makeFirstResponder:", button));
  EXPECT_TRUE(window->makeFirstResponder(button));  // already first: still told
  EXPECT_TRUE(window->makeFirstResponder(nullptr));
  // Three successes follow: the button, the same button again, and nil. ASSERT ends the test on a
  // wrong count, before the indexing below could run past the end.
  ASSERT_EQ(delegate->responders.size(), 3u);
  EXPECT_EQ(delegate->windows[0], window);
  EXPECT_TRUE(objc::identical(delegate->responders[0], objc::Value(button)));
  EXPECT_TRUE(objc::identical(delegate->responders[1], objc::Value(button)));
  EXPECT_TRUE(delegate->responders[2].isNil());
}

TEST(VXFirstResponderTrackingWindowTests, ADelegateWithoutTheMessageIsNotSentIt) {
  const auto window = makeWindow();
  const auto delegate = ns::View::make();  // answers no window:didChangeFirstResponder:
  window->setDelegate(delegate);
  const auto button = ns::Button::make({0, 0, 50, 20});
  window->contentView()->addSubview(button);
  EXPECT_TRUE(window->makeFirstResponder(button));
  EXPECT_TRUE(window->makeFirstResponder(nullptr));
}

TEST(VXToolbarTests, OffersTheModesWithABitThatIsNotDisabled) {
  struct Case {
    std::uint64_t disabled;
    std::vector<std::int64_t> offered;
  };
  // A mode is offered when mode & ~disabled is not 0. With 2 disabled, mode 1 keeps its bit and
  // mode 2 loses it, giving {1}; with 3 disabled nothing is left.
  for (const auto& c : std::vector<Case>{{0, {1, 2}}, {2, {1}}, {1, {2}}, {3, {}}}) {
    const auto toolbar = objc::send<Ref<VXToolbar>>(objc::Value(objc::getClass("VXToolbar")), "initWithIdentifier:",
                                                    std::string("main"));
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->identifier(), "main");
    EXPECT_EQ(toolbar->disabledSizeModes(), 0u);
    objc::send(objc::Value(toolbar), "setDisabledSizeModes:", c.disabled);
    EXPECT_EQ(toolbar->offeredSizeModes(), c.offered) << "disabled " << c.disabled;
    EXPECT_FALSE(objc::send<bool>(objc::Value(toolbar), "_allowsSizeMode:", std::int64_t{0}));
  }
  // The plain toolbar offers 0 as well, so its absence above comes from the VXToolbar override.
  EXPECT_EQ(ns::Toolbar::make("plain")->offeredSizeModes(), (std::vector<std::int64_t>{0, 1, 2}));
}

TEST(VXAppKitUtilsTests, HandsOutThePlatformsAlignments) {
  const objc::Value cls(objc::getClass("VXAppKitUtils"));
  EXPECT_EQ(objc::send<std::int64_t>(cls, "NSTextAlignmentLeft"), 0);
  EXPECT_EQ(objc::send<std::int64_t>(cls, "NSTextAlignmentRight"), 1);
  EXPECT_EQ(objc::send<std::int64_t>(cls, "NSTextAlignmentCenter"), 2);
  EXPECT_EQ(objc::send<std::int64_t>(cls, "NSTextAlignmentJustified"), 3);
  EXPECT_FALSE(objc::send(cls, "new").isNil());
}

TEST(VXUIThemeTests, KnowsItsThreeValuesAndStopsOnAForcedOne) {
  EXPECT_EQ(makeVXUITheme(3), std::nullopt);
  EXPECT_EQ(makeVXUITheme(-1), std::nullopt);
  EXPECT_EQ(makeVXUITheme(1), VXUITheme::dark);
  EXPECT_EQ(stringValue(VXUITheme::dark), "Dark");
  EXPECT_EQ(stringValue(VXUITheme::light), "Light");
  EXPECT_EQ(stringValue(VXUITheme::automatic), "Automatic");
  // The cast forges a value that no enumerator has. The statement runs in a child process, so the
  // stop does not end the test run, and its error output must match "unexpected".
  EXPECT_DEATH((void)stringValue(static_cast<VXUITheme>(3)), "unexpected");
}

}  // namespace
