/*
 * Checks the modifier list, the behaviour without a display, and real typing into a window on a
 * private X server. The typing tests share a fixture that replaces the scripting sleep, so pauses
 * are recorded rather than waited for and the window reads its events during them. Each test sends
 * keystrokes, drains the window and then compares text, pauses or key states. The window's text
 * adds up over a test, while the recorded pauses are cleared by hand between steps.
 */
#include "CorvixNativeUI/Files/ScriptingBridge/SystemEvents/VXSystemEvents.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/Files/ScriptingBridge/SystemEvents/VXObjCSystemEvents.h"
#include "Platform/ObjC/Send.h"
#include "Platform/ScriptingBridge/ScriptingSleep.h"
#include "Platform/ScriptingBridge/XTestSystemEvents.h"
#include "testsupport/KeyRecordingWindow.h"
#include "testsupport/PrivateDesktopEnvironment.h"
#include "testsupport/PrivateXServer.h"

namespace {

TEST(VXSystemEventsTests, TheModifierListHoldsTheDownKeysInOrder) {
  struct Case {
    bool command, control, option, shift;
    std::vector<std::string> codes;
  };
  // No keys, all keys and a pair with a gap between them, which shows that order is kept and
  // nothing stands in for a key that is up.
  const Case cases[] = {
      {false, false, false, false, {}},
      {true, true, true, true, {"Kcmd", "Kctl", "Kopt", "Ksft"}},
      {false, true, false, true, {"Kctl", "Ksft"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(objc::send<std::vector<std::string>>(objc::getClass("VXObjCSystemEvents"),
                                                   "modifierFlagsForCommandDown:controlDown:optionDown:shiftDown:",
                                                   c.command, c.control, c.option, c.shift),
              c.codes);
}

TEST(VXSystemEventsTests, WithoutADisplayNothingCanBeTyped) {
  ScopedEnvironmentVariable noDisplay("DISPLAY", nullptr);
  EXPECT_FALSE(VXSystemEvents::canLoad());
  EXPECT_FALSE(VXObjCSystemEvents::systemEventsApp());
  EXPECT_FALSE(VXObjCSystemEvents::keystroke("a", {}));
  // Both ways of sending must report the missing sender: piece by piece each failed command turns
  // the answer to NO, and as a whole the single command does.
  EXPECT_FALSE(VXSystemEvents::shared()->keystroke("ab", false, false, false, false, true, 0));
  EXPECT_FALSE(VXSystemEvents::shared()->keystroke("ab", false, false, false, false, false, 0));
}

// Types into a window of a private display. The sleep is replaced: it records each pause and lets
// the window read what has arrived, so that a key bound only for its keystroke is read while bound.
class VXSystemEventsTypingTests : public ::testing::Test {
 protected:
  void SetUp() override {
    CORVIX_REQUIRE_PRIVATE_X_SERVER(server_);
    // Comes after the server is up, because the window needs its display.
    window_ = std::make_unique<KeyRecordingWindow>();
    ASSERT_TRUE(window_->ready());
    // The replacement captures this fixture, so the function it replaces is kept and must be put
    // back before the fixture is gone.
    previous_ = ns::setScriptingSleep([this](double seconds) {
      sleeps_.push_back(seconds);
      window_->drain();
    });
  }
  void TearDown() override { ns::setScriptingSleep(previous_); }

  // Drains first, since events still waiting are not yet part of the window's text.
  std::string arrived() {
    window_->drain();
    return window_->text();
  }
  std::vector<double> pauses() const {
    std::vector<double> pauses;
    // The sender pauses through the same function for its own keys, and those pauses are left out.
    // The comparison is exact, so a test must not choose a delay equal to that constant.
    for (const double s : sleeps_)
      if (s != ns::XTestSystemEvents::boundKeySettleSeconds) pauses.push_back(s);
    return pauses;
  }

  // Members are destroyed in reverse order, so the window goes before the server it is shown on,
  // and the environment goes last.
  PrivateDesktopEnvironment environment_;
  PrivateXServer server_;
  std::unique_ptr<KeyRecordingWindow> window_;
  std::vector<double> sleeps_;
  ns::ScriptingSleepFunction previous_;
};

TEST_F(VXSystemEventsTypingTests, TextArrivesExactlyAsSent) {
  ASSERT_TRUE(VXSystemEvents::canLoad());
  // ASCII with Shift, a character the keyboard map lacks, one outside the Basic Multilingual Plane
  // and a decomposed accent.
  const std::string text = "Hi, w\u00f6rld! \u00e9 \U0001F600 e\u0301";
  EXPECT_TRUE(VXSystemEvents::shared()->keystroke(text, false, false, false, false, false, 0.5));
  EXPECT_EQ(arrived(), text);
  EXPECT_EQ(pauses(), std::vector<double>{});  // the delay is for pieces only
}

TEST_F(VXSystemEventsTypingTests, PieceByPieceEachGraphemeClusterIsFollowedByTheDelay) {
  const auto& events = VXSystemEvents::shared();
  EXPECT_TRUE(events->keystroke("abc", false, false, false, false, true, 0.1));
  EXPECT_EQ(arrived(), "abc");
  // Three pieces give three pauses: the last one is followed by the delay too.
  EXPECT_EQ(pauses(), (std::vector<double>{0.1, 0.1, 0.1}));

  sleeps_.clear();
  const std::string clusters = "\u00e9\U0001F600e\u0301";  // three clusters of four code points
  EXPECT_TRUE(events->keystroke(clusters, false, false, false, false, true, 0.25));
  EXPECT_EQ(arrived(), "abc" + clusters);
  // One pause per cluster, not per code point: the e and its accent count once, so there are three
  // and not four.
  EXPECT_EQ(pauses(), (std::vector<double>{0.25, 0.25, 0.25}));

  sleeps_.clear();
  EXPECT_TRUE(events->keystroke("xy", false, false, false, false, true, 0));
  EXPECT_EQ(pauses(), std::vector<double>{});

  window_->drain();
  // Keys are counted as well as text, because a modifier pressed alone would leave no text behind.
  const auto before = window_->keys().size();
  EXPECT_TRUE(events->keystroke("", false, false, false, false, true, 0.1));
  window_->drain();
  EXPECT_EQ(window_->keys().size(), before);
  EXPECT_EQ(arrived(), "abc" + clusters + "xy");
}

TEST_F(VXSystemEventsTypingTests, TheModifiersAreHeldAroundTheText) {
  EXPECT_TRUE(objc::send<bool>(VXSystemEvents::shared(),
                               "keystroke:commandDown:controlDown:optionDown:shiftDown:sendIndividualCharacters:"
                               "interCharacterDelay:",
                               "q\u00e9", true, true, true, false, true, 0.0));
  window_->drain();
  std::vector<std::string> typed;
  for (const auto& key : window_->keys()) {
    // Skips releases and keys without text, such as the modifiers themselves.
    if (!key.press || key.text.empty()) continue;
    typed.push_back(key.text);
    // Compares with the full mask, since a test for nonzero would pass with just one of the three
    // held.
    EXPECT_EQ(key.state & (KeyRecordingWindow::controlMask | KeyRecordingWindow::altMask | KeyRecordingWindow::superMask), unsigned{KeyRecordingWindow::controlMask | KeyRecordingWindow::altMask | KeyRecordingWindow::superMask}) << key.text;
    EXPECT_EQ(key.state & KeyRecordingWindow::shiftMask, 0u) << key.text;
  }
  EXPECT_EQ(typed, (std::vector<std::string>{"q", "\u00e9"}));

  EXPECT_TRUE(VXSystemEvents::shared()->keystroke("a1", false, false, false, true, false, 0));
  window_->drain();
  // Shift turns "a1" into "A!". Only the end is compared, as the window still holds the text typed
  // before.
  EXPECT_TRUE(window_->text().ends_with("A!"));
  // Every modifier is released again.
  EXPECT_TRUE(VXSystemEvents::shared()->keystroke("z", false, false, false, false, false, 0));
  window_->drain();
  // An X key event carries the modifiers held just before it, so a state of 0 on the last one
  // shows that none is still down.
  EXPECT_EQ(window_->keys().back().state, 0u);
}

}  // namespace
