/*
 * Runs the sheet on real windows and the application's sheet manager, with a context that merely
 * records the choice. The fixture initialises the controller without showing it; show puts the
 * sheet up in state 0, and the tests then go to state 1 and choose by pop-up, action method or
 * click. What came of it is read from the context, the controller's state, its outlets and the
 * sheet manager.
 */
#include "CorvixNativeUI/UI/Specialized/CrossDocumentMove/VXCrossDocumentMoveWindowController.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "CorvixNativeUI/Alerts/Sheets/VXSheetManager.h"
#include "CorvixNativeUI/Desktop/Extensions/AppKit/ApplicationAdditions.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/UserDriver.h"

// The managed program's context: a count and the choice the sheet writes.
class CrossDocumentMoveTestContext final : public objc::Object, public VXCrossDocumentMoveContext {
 public:
  OBJC_OBJECT
  std::int64_t numberOfObjects() const override { return count; }
  bool cancel() const override { return cancelled; }
  void setCancel(bool value) override { cancelled = value; }
  bool fixReferenceIDs() const override { return fix; }
  void setFixReferenceIDs(bool value) override { fix = value; }
  // The sheet's subtitle shows this number when state 1 is set, so a test has to change it before
  // that call.
  std::int64_t count = 0;
  // The flags are atomic so that sheet and test may use them from different threads without a data
  // race.
  std::atomic<bool> cancelled = false;
  std::atomic<bool> fix = false;
};

OBJC_CLASS(CrossDocumentMoveTestContext, "CrossDocumentMoveTestContext", .protocols = {"VXCrossDocumentMoveContext"});

namespace {

using objc::Ref;
using Context = CrossDocumentMoveTestContext;
using State = VXCrossDocumentMoveWindowController::MoveState;

Ref<VXLocalizer> keyLocalizer() {
  // Every message is answered with its first argument, so a text looked up by its key comes back
  // as the key, and labels can be compared with plain literals.
  static const auto localizer = objc::ForeignObject::make(
      {"VXLocalizer"}, [](objc::Selector, std::span<const objc::Value> args) { return args[0]; });
  return localizer->adapter<VXLocalizer>();
}

class VXCrossDocumentMoveWindowControllerTests : public ::testing::Test {
 protected:
  void SetUp() override {
    // The parent goes on screen first, so that the sheet has a visible window to attach to.
    parent_->makeKeyAndOrderFront();
    controller_->initWithLocalizer(keyLocalizer(),
                                   VXCrossDocumentMoveWindowControllerResources::make(header_, header_), parent_,
                                   context_);
  }
  void show() {
    // This returns with the sheet up and no choice made, which lets the state be set right after
    // it.
    controller_->runAsModalSheet();
    controller_->setMoveState(0);
  }
  std::string subtitle() { return controller_->textFieldSubTitle()->stringValue(); }

  // Declared first, so it is built before the members below and destroyed after them.
  UserDriver driver_;
  Ref<ns::Window> parent_ = ns::Window::make({100, 100, 700, 500});
  Ref<ns::Image> header_ = ns::Image::make({32, 32});
  Ref<Context> context_ = std::make_shared<Context>();
  Ref<VXCrossDocumentMoveWindowController> controller_ = std::make_shared<VXCrossDocumentMoveWindowController>();
};

TEST_F(VXCrossDocumentMoveWindowControllerTests, TheStatesShowWhatIsGoingOnAndContinueNeedsAChoice) {
  show();
  EXPECT_TRUE(controller_->window()->isSheet());
  EXPECT_EQ(vx_sheetManager(*ns::Application::shared())->frontmostSheet(), controller_->window());
  EXPECT_EQ(subtitle(), "Collecting data, please wait\u2026");
  EXPECT_FALSE(controller_->textFieldStatus()->isHidden());
  EXPECT_TRUE(controller_->progressIndicatorMain()->isAnimating());
  EXPECT_FALSE(controller_->buttonCancel()->isEnabled());

  controller_->setMoveState(1);
  EXPECT_EQ(subtitle(), "0 reference(s) affected by move");
  EXPECT_TRUE(controller_->textFieldStatus()->isHidden());
  EXPECT_FALSE(controller_->progressIndicatorMain()->isAnimating());
  EXPECT_TRUE(controller_->buttonCancel()->isEnabled());
  const auto popup = controller_->popupButtonAction();
  // Index 0 comes a second time to show that Continue goes off again when a real choice is taken
  // back: 0 off, 2 on, 3 on, 0 off.
  for (const auto& [index, enabled] : std::vector<std::pair<std::int64_t, bool>>{{0, false}, {2, true}, {3, true}, {0, false}}) {
    popup->selectItemAtIndex(index);
    // Selecting an item from code sends no action, as in AppKit, so the test sends it; the action
    // is what brings Continue up to date.
    popup->sendAction(popup->action(), popup->target());
    EXPECT_EQ(controller_->buttonContinue()->isEnabled(), enabled) << index;
  }
  // Ties the position to its meaning: indexOfFixReferenceIDsAction is 2, so reordering the menu
  // without changing the constant fails here.
  EXPECT_EQ(popup->itemArray()[2]->title(), "Verify and apply newly assigned IDs to existing objects");
}

TEST_F(VXCrossDocumentMoveWindowControllerTests, ContinueWithVerifyDecidesAndMovesOnce) {
  show();
  controller_->setMoveState(1);
  // waitForDecision holds this thread, so the choice is queued beforehand and runs from the main
  // run loop during the wait.
  ns::RunLoop::main().perform([this] {
    controller_->popupButtonAction()->selectItemAtIndex(2);
    controller_->popupButtonAction_action(objc::Value());
    driver_.click(controller_->buttonContinue());
  });
  controller_->waitForDecision();
  EXPECT_TRUE(context_->fix);
  EXPECT_FALSE(context_->cancelled);
  // The sheet went on to movingObjects by itself; the test set no state after 1.
  EXPECT_EQ(controller_->moveState(), static_cast<std::uint32_t>(State::movingObjects));
  EXPECT_EQ(controller_->textFieldStatus()->stringValue(), "Moving objects, please wait\u2026");
  // The decision stands, so this wait returns at once. Nothing is queued any more that could end
  // it otherwise.
  controller_->waitForDecision();
  controller_->closeWindow();
  EXPECT_FALSE(controller_->window()->isVisible());
  EXPECT_FALSE(vx_sheetManager(*ns::Application::shared())->hasAnySheet());
  // Closing a sheet that is already closed has to be harmless.
  controller_->closeWindow();
}

TEST_F(VXCrossDocumentMoveWindowControllerTests, CancelDecidesAndALateContinueChangesNothing) {
  show();
  context_->count = 7;
  controller_->setMoveState(1);
  EXPECT_EQ(subtitle(), "7 reference(s) affected by move");
  // With index 3 selected, the late Continue below has a valid choice to act on, so it is the
  // earlier cancel that stops it.
  controller_->popupButtonAction()->selectItemAtIndex(3);
  controller_->popupButtonAction_action(objc::Value());
  controller_->buttonCancel_action(objc::Value());
  controller_->waitForDecision();
  EXPECT_TRUE(context_->cancelled);
  EXPECT_FALSE(context_->fix);
  controller_->buttonContinue_action(objc::Value());
  // An accepted Continue would have gone on to movingObjects; staying at awaitingDecision shows
  // that it was ignored.
  EXPECT_EQ(controller_->moveState(), static_cast<std::uint32_t>(State::awaitingDecision));
  EXPECT_FALSE(context_->fix);
}

TEST_F(VXCrossDocumentMoveWindowControllerTests, AWaitWithoutAChoiceToWaitForCancels) {
  // Never shown.
  controller_->waitForDecision();
  EXPECT_TRUE(context_->cancelled);

  // Shown, then ended from outside.
  const auto other = std::make_shared<VXCrossDocumentMoveWindowController>();
  // A fresh context is needed: the first one is already cancelled, so its flag could prove nothing
  // about this second wait.
  const auto otherContext = std::make_shared<Context>();
  other->initWithLocalizer(keyLocalizer(), VXCrossDocumentMoveWindowControllerResources::make(header_, header_),
                           parent_, otherContext);
  other->runAsModalSheet();
  other->setMoveState(1);
  // Takes the sheet down with no button pressed, so the wait that follows has no choice to wait
  // for.
  vx_sheetManager(*ns::Application::shared())->endAllSheets();
  other->waitForDecision();
  EXPECT_TRUE(otherContext->cancelled);
  other->closeWindow();
  EXPECT_FALSE(vx_sheetManager(*ns::Application::shared())->hasAnySheet());
}

TEST_F(VXCrossDocumentMoveWindowControllerTests, AStateSetOnAnotherThreadIsShownWhenTheSetterReturns) {
  show();
  std::atomic<bool> shown = false;
  std::thread worker([&] {
    controller_->setMoveState(1);
    shown = true;
  });
  // The worker's setter needs the main thread to update the sheet, so joining straight away would
  // deadlock, each thread waiting for the other. The driver lets main-thread work run until the
  // setter has returned, and only then is the worker joined.
  ASSERT_TRUE(driver_.waitUntil([&] { return shown.load(); }));
  worker.join();
  EXPECT_EQ(subtitle(), "0 reference(s) affected by move");
}

TEST_F(VXCrossDocumentMoveWindowControllerTests, BadInputRaisesAndKeepsTheState) {
  show();
  EXPECT_THROW(controller_->setMoveState(3), ns::Exception);
  EXPECT_EQ(controller_->moveState(), 0u);
  EXPECT_THROW(controller_->setContext(nullptr), ns::Exception);
  const auto fresh = std::make_shared<VXCrossDocumentMoveWindowController>();
  EXPECT_THROW(fresh->initWithLocalizer(keyLocalizer(), nullptr, parent_, context_), ns::Exception);
  EXPECT_THROW(fresh->initWithLocalizer(keyLocalizer(), VXCrossDocumentMoveWindowControllerResources::make(header_, header_),
                                        nullptr, context_),
               ns::Exception);
  EXPECT_THROW(VXCrossDocumentMoveWindowControllerResources::make(header_, nullptr), ns::Exception);
  // The edge of the range: 2 is the last raw value with a state and 3 the first without. The
  // converter answers 3 with nullopt, where the setter raises.
  EXPECT_EQ(VXCrossDocumentMoveWindowController::moveStateFromRawValue(2), State::movingObjects);
  EXPECT_EQ(VXCrossDocumentMoveWindowController::moveStateFromRawValue(3), std::nullopt);
  EXPECT_DEATH(objc::send(objc::Value(objc::getClass("VXCrossDocumentMoveWindowController")), "initWithCoder:", objc::Value()),
               "init\\(coder:\\) has not been implemented");
  // Clearing the outlet mimics an interface file with the button left unconnected. The call then
  // dies in a child process, so this test itself carries on.
  controller_->setButtonContinue(nullptr);
  EXPECT_DEATH(controller_->setMoveState(1), "outlet buttonContinue is not connected");
}

}  // namespace
