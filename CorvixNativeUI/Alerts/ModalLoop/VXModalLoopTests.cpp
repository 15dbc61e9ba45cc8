/*
 * Exercises VXModalLoop against the shared application, with a scripted user in place of real
 * clicks. A callback given to whenModal runs while run is busy with a session; it either records a
 * decision and wakes the loop, or ends the session some other way. The tests then compare the
 * answer of run with what the windows, the application's modal window and the sheet list show. The
 * application and its sheet list are shared between tests, so a session or sheet left open would
 * reach into the next one.
 */
#include "CorvixNativeUI/Alerts/ModalLoop/VXModalLoop.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "CorvixNativeUI/Desktop/Extensions/AppKit/ApplicationAdditions.h"
#include "Platform/AppKit/Application.h"
#include "testsupport/UserDriver.h"

namespace {

class VXModalLoopTests : public ::testing::Test {
 protected:
  VXModalLoopTests() { dialog_->setTitle("Dialog"); }
  // The front window is made hidden, so a test that skips this call has no visible front window
  // and gets the stand-alone placement.
  void showFront() { front_->makeKeyAndOrderFront(); }
  const objc::Ref<VXSheetManager>& sheets() const { return vx_sheetManager(*ns::Application::shared()); }

  UserDriver driver_;
  objc::Ref<ns::Window> front_ = ns::Window::make({100, 100, 600, 400});
  objc::Ref<ns::Window> dialog_ = ns::Window::make({0, 0, 200, 100});
};

TEST_F(VXModalLoopTests, OnAVisibleFrontWindowASheetListedWhileItRunsThenEndedUntrackedAndOrderedOut) {
  showFront();
  bool pressed = false;
  bool listedWhileOpen = false;
  driver_.whenModal([&](const objc::Ref<ns::Window>& window) {
    listedWhileOpen = sheets()->frontmostSheet() == window && window->sheetParent() == front_;
    // The choice is recorded before the wake, because decided reads it once the waiting pass
    // returns.
    pressed = true;
    VXModalLoop::wake();
  });
  const auto loop = VXModalLoop::present(dialog_);
  EXPECT_TRUE(loop->isSheet());
  EXPECT_EQ(loop->run([&] { return pressed; }), ns::ModalResponse::continues);
  EXPECT_TRUE(listedWhileOpen);
  EXPECT_FALSE(loop->isOver());
  EXPECT_EQ(ns::Application::shared()->modalWindow(), dialog_) << "the session stays open after a decision";
  loop->dismiss();
  EXPECT_EQ(ns::Application::shared()->modalWindow(), nullptr);
  EXPECT_EQ(front_->attachedSheet(), nullptr);
  EXPECT_FALSE(sheets()->hasAnySheet());
  EXPECT_FALSE(dialog_->isVisible());
}

TEST_F(VXModalLoopTests, ParentRulesChooseASheetOrAWindowReducedToItsTitleBar) {
  struct Case {
    const char* name;
    bool frontShown;
    std::function<std::unique_ptr<VXModalLoop>(const objc::Ref<ns::Window>&, const objc::Ref<ns::Window>&)> present;
    bool sheet;
  };
  // A row is a sheet when its parent is visible or the sheet is forced. The forced sheet on a
  // hidden parent is the one row that expects a sheet with nothing shown, which sets
  // presentAsSheetOn apart from presentOn.
  const Case cases[] = {
      {"front-most hidden", false, [](auto& w, auto&) { return VXModalLoop::present(w); }, false},
      {"given parent shown", true, [](auto& w, auto& p) { return VXModalLoop::presentOn(w, p); }, true},
      {"given parent hidden", false, [](auto& w, auto& p) { return VXModalLoop::presentOn(w, p); }, false},
      {"no parent, none in front", false, [](auto& w, auto&) { return VXModalLoop::presentOn(w, nullptr); }, false},
      {"forced sheet on a hidden parent", false, [](auto& w, auto& p) { return VXModalLoop::presentAsSheetOn(w, p); }, true},
      {"forced sheet without parent", false, [](auto& w, auto&) { return VXModalLoop::presentAsSheetOn(w, nullptr); }, false},
  };
  for (const auto& c : cases) {
    const auto parent = ns::Window::make({100, 100, 600, 400});
    const auto dialog = ns::Window::make({0, 0, 200, 100});
    if (c.frontShown) parent->makeKeyAndOrderFront();
    const auto loop = c.present(dialog, parent);
    EXPECT_EQ(loop->isSheet(), c.sheet) << c.name;
    EXPECT_EQ(dialog->isSheet(), c.sheet) << c.name;
    if (!c.sheet) {
      EXPECT_EQ(dialog->styleMask(), std::uint64_t{ns::Window::titled}) << c.name;
    }
    EXPECT_EQ(sheets()->hasAnySheet(), c.sheet) << c.name;
    loop->dismiss();
    EXPECT_FALSE(sheets()->hasAnySheet()) << c.name;
    // The second row shows its parent. Were it left open, a later row such as "no parent, none in
    // front" would find a visible front-most window and become a sheet.
    parent->close();
  }
}

TEST_F(VXModalLoopTests, AnEndFromElsewhereEndsTheRunWithoutADecision) {
  showFront();
  struct Case {
    const char* name;
    std::function<void(const objc::Ref<ns::Window>& parent, const objc::Ref<ns::Window>& dialog)> end;
  };
  const Case cases[] = {
      {"aborted", [](auto&, auto&) { ns::Application::shared()->abortModal(); }},
      {"sheet ended by another", [](auto& parent, auto& dialog) { parent->endSheet(dialog); }},
      {"all sheets ended", [this](auto&, auto&) { sheets()->endAllSheets(); }},
      {"window closed", [](auto&, auto& dialog) { dialog->close(); }},
  };
  for (const auto& c : cases) {
    // A new dialog for each row, since the rows end theirs in different ways and the last one
    // closes it.
    const auto dialog = ns::Window::make({0, 0, 200, 100});
    // Registered again in each pass because the callback holds this row by reference; it acts
    // inside the session, on the modal window it is handed.
    driver_.whenModal([&](const objc::Ref<ns::Window>& window) { c.end(front_, window); });
    const auto loop = VXModalLoop::present(dialog);
    // The predicate never holds, so only the end from elsewhere can let run return. The rows may
    // answer different codes, hence the check for anything but continues.
    EXPECT_NE(loop->run([] { return false; }), ns::ModalResponse::continues) << c.name;
    EXPECT_TRUE(loop->isOver()) << c.name;
    EXPECT_EQ(ns::Application::shared()->modalWindow(), nullptr) << c.name;
    // Without a predicate this second run could only wait for the session's answer, so it must see
    // that the loop is over and not begin another session.
    EXPECT_EQ(loop->run(), ns::ModalResponse::abort) << c.name << ": an ended loop runs no more";
    loop->dismiss();
    EXPECT_FALSE(sheets()->hasAnySheet()) << c.name;
  }
}

TEST_F(VXModalLoopTests, EachRunAfterADecisionIsANewSessionOnTheSameShownWindow) {
  int sessions = 0;
  bool pressed = false;
  driver_.whenModal([&](const objc::Ref<ns::Window>&) {
    ++sessions;
    pressed = true;
    VXModalLoop::wake();
  });
  const auto loop = VXModalLoop::present(dialog_);
  for (int attempt = 1; attempt <= 3; ++attempt) {
    // The flag still holds from the previous attempt; left true, it would count as a decision
    // before the user has acted in the new session.
    pressed = false;
    EXPECT_EQ(loop->run([&] { return pressed; }), ns::ModalResponse::continues);
    loop->endSession();
    EXPECT_EQ(ns::Application::shared()->modalWindow(), nullptr);
    EXPECT_TRUE(dialog_->isVisible());
  }
  // The one callback fires once for each session: three runs, each followed by endSession, give
  // three. Without endSession the later runs would go on in the session already open.
  EXPECT_EQ(sessions, 3);
}

TEST_F(VXModalLoopTests, AStoppedSessionAnswersItsCode) {
  // No predicate is passed to run, so the stop code is its only way out; a stop counts as the loop
  // being over, even with an ok answer.
  driver_.whenModal([](const objc::Ref<ns::Window>&) { ns::Application::shared()->stopModal(ns::ModalResponse::ok); });
  const auto loop = VXModalLoop::present(dialog_);
  EXPECT_EQ(loop->run(), ns::ModalResponse::ok);
  EXPECT_TRUE(loop->isOver());
}

TEST_F(VXModalLoopTests, AStandAloneChildIsCentredOnTheFrontWindowAndLeavesItWhenDismissed) {
  showFront();
  // The front window is visible, so only the false argument keeps this from being a sheet.
  const auto loop = VXModalLoop::presentAsSheetOrChild(dialog_, false);
  EXPECT_FALSE(loop->isSheet());
  EXPECT_EQ(dialog_->parentWindow(), front_);
  EXPECT_EQ(dialog_->styleMask(), std::uint64_t{ns::Window::titled});
  EXPECT_EQ(dialog_->titleVisibility(), ns::Window::TitleVisibility::hidden);
  EXPECT_FALSE(dialog_->titlebarAppearsTransparent());
  // The front window starts at x 100 and is 600 wide, so both middles must lie at 400.
  EXPECT_DOUBLE_EQ(dialog_->frame().midX(), front_->frame().midX());
  loop->dismiss();
  EXPECT_EQ(dialog_->parentWindow(), nullptr);
  EXPECT_TRUE(front_->childWindows().empty());

  // The counterpart with the same visible front window: asking for a sheet now gives one.
  const auto other = ns::Window::make({0, 0, 200, 100});
  const auto sheetLoop = VXModalLoop::presentAsSheetOrChild(other, true);
  EXPECT_TRUE(sheetLoop->isSheet());
  EXPECT_EQ(other->sheetParent(), front_);
}

TEST_F(VXModalLoopTests, WithoutAFrontWindowTheChildIsCentredOnTheScreen) {
  // A sheet is asked for, but with no visible front window the request falls back to the
  // stand-alone window.
  const auto loop = VXModalLoop::presentAsSheetOrChild(dialog_, true);
  EXPECT_FALSE(loop->isSheet());
  EXPECT_EQ(dialog_->parentWindow(), nullptr);
  EXPECT_EQ(dialog_->titleVisibility(), ns::Window::TitleVisibility::hidden);
}

TEST_F(VXModalLoopTests, AnExceptionPassingTheLoopStillDismissesIt) {
  showFront();
  driver_.whenModal([](const objc::Ref<ns::Window>&) {});
  // The loop lives inside the braces, so unwinding destroys it before the checks below. Its run
  // returned on a decision, which leaves the session open, so the destructor has a session, a
  // sheet, a list entry and a shown window to undo.
  EXPECT_THROW(
      {
        const auto loop = VXModalLoop::present(dialog_);
        loop->run([] { return true; });
        throw std::runtime_error("the delegate raised");
      },
      std::runtime_error);
  EXPECT_FALSE(sheets()->hasAnySheet());
  EXPECT_EQ(front_->attachedSheet(), nullptr);
  EXPECT_EQ(ns::Application::shared()->modalWindow(), nullptr);
  EXPECT_FALSE(dialog_->isVisible());
}

}  // namespace
