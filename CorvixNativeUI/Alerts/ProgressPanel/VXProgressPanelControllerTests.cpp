/*
 * Exercises the progress panel controller through both its runtime selectors and its C++ methods,
 * comparing what was set with what the real controls show. Each fixture test builds a controller
 * around a localizer that records the keys it is asked for. Values set before the window loads can
 * only be stored, and loading must carry them to the controls; after that a setter has to reach
 * its control directly. The death tests cover the initializers that must stop the program.
 */
#include "CorvixNativeUI/Alerts/ProgressPanel/VXProgressPanelController.h"

#include <gtest/gtest.h>

#include <thread>

#include "CorvixNativeUI/Alerts/Sheets/VXSheetManager.h"
#include "CorvixNativeUI/Intercom/App/VXApp.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/UserDriver.h"

namespace {

using objc::Ref;

// A localizer of the managed program: it answers "[de] " and the key.
Ref<VXLocalizer> foreignLocalizer(std::vector<std::string>& asked) {
  // Static, so the foreign object outlives this call; the next call replaces it. The handler holds
  // the vector by reference, so the vector must outlive every call made through the adapter.
  static Ref<objc::ForeignObject> keep;
  keep = objc::ForeignObject::make({"VXLocalizer"}, [&asked](objc::Selector, std::span<const objc::Value> args) {
    asked.push_back(*args[0].string());
    return objc::Value("[de] " + *args[0].string());
  });
  return keep->adapter<VXLocalizer>();
}

class VXProgressPanelControllerTests : public ::testing::Test {
 protected:
  // Sends the initializer to the class object instead of calling the C++ make, so the selector's
  // registration and argument conversion are tested as well.
  Ref<VXProgressPanelController> make() {
    const auto controller = objc::send<Ref<VXProgressPanelController>>(
        objc::Value(objc::getClass("VXProgressPanelController")), "initWithLocalizer:",
        localizer_);
    EXPECT_NE(controller, nullptr);
    return controller;
  }

  UserDriver driver_;
  // Must stay declared before localizer_, whose initializer takes it by reference: members are
  // built in declaration order.
  std::vector<std::string> asked_;
  Ref<VXLocalizer> localizer_ = foreignLocalizer(asked_);
};

TEST_F(VXProgressPanelControllerTests, BeforeLoadingItAnswersItsDefaultsAndLoadingPushesThem) {
  const auto c = make();
  EXPECT_EQ(c->message(), "Progress\u2026");
  EXPECT_TRUE(c->isCancelButtonEnabled());
  EXPECT_TRUE(c->isCancelButtonVisible());
  EXPECT_TRUE(c->isIndeterminate());
  EXPECT_FALSE(c->usesThreadedAnimation());
  EXPECT_EQ(c->minimumValue(), 0);
  EXPECT_EQ(c->maximumValue(), 100);
  EXPECT_EQ(c->currentValue(), 0);
  // The getters above must not have loaded the window, or the setters below would no longer be
  // testing stored values.
  EXPECT_FALSE(c->isWindowLoaded());
  EXPECT_EQ(objc::send<std::string>(objc::Value(c), "windowNibName"), "VXProgressPanel");

  c->setIsCancelButtonEnabled(false);
  c->setMessage("Downloading");
  c->setCurrentValue(30);
  // Asking for the window loads the interface; the outlets are read only after this.
  const auto window = c->window();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->title(), "[de] Progress");
  EXPECT_EQ(c->buttonCancel()->title(), "[de] Cancel");
  EXPECT_EQ(asked_, (std::vector<std::string>{"Progress", "Cancel"}));  // not the message
  EXPECT_EQ(c->textFieldMessage()->stringValue(), "Downloading");
  EXPECT_FALSE(c->buttonCancel()->isEnabled());
  EXPECT_FALSE(c->buttonCancel()->isHidden());
  EXPECT_EQ(c->progressIndicator()->doubleValue(), 30);
  EXPECT_TRUE(c->progressIndicator()->isAnimating());

  // Stopped by hand, so the animation seen running below can only have been restarted by the
  // change to determinate.
  c->progressIndicator()->stopAnimation(objc::Value());
  c->setIsIndeterminate(false);
  EXPECT_FALSE(c->progressIndicator()->isIndeterminate());
  EXPECT_TRUE(c->progressIndicator()->isAnimating());
}

TEST_F(VXProgressPanelControllerTests, ASetterOnAnotherThreadUpdatesTheControlBeforeItReturns) {
  const auto c = make();
  ASSERT_NE(c->window(), nullptr);
  std::atomic<bool> returned = false;
  std::atomic<double> seenOnReturn = -1;
  std::atomic<bool> offMainRead = false;
  std::thread worker([&] {
    c->setCurrentValue(64);
    c->setMessage("Halfway");
    seenOnReturn = c->currentValue();  // the stored value, off the main thread
    offMainRead = c->message() == "Halfway";
    returned = true;
  });
  // The setters wait for the main thread to update the controls, so it has to keep serving work
  // here. Joining straight away would leave both threads waiting for each other.
  ASSERT_TRUE(driver_.waitUntil([&] { return returned.load(); }));
  worker.join();
  EXPECT_EQ(seenOnReturn.load(), 64);
  EXPECT_TRUE(offMainRead);
  EXPECT_EQ(c->progressIndicator()->doubleValue(), 64);
  EXPECT_EQ(c->textFieldMessage()->stringValue(), "Halfway");
}

TEST_F(VXProgressPanelControllerTests, ShowingAndEndingFollowTheParent) {
  const auto c = make();
  c->setIsCancelButtonEnabled(false);
  c->setIsCancelButtonVisible(true);

  c->beginSheetModalForWindow(nullptr);
  EXPECT_TRUE(c->window()->isKeyWindow());
  EXPECT_FALSE(c->buttonCancel()->isHidden());
  EXPECT_FALSE(c->buttonCancel()->isEnabled());
  c->endSheet();
  EXPECT_FALSE(c->window()->isVisible());

  const auto parent = ns::Window::make({0, 0, 600, 400});
  ASSERT_FALSE(parent->isVisible());
  c->beginSheetModalForWindow(parent);
  EXPECT_TRUE(parent->isVisible());
  EXPECT_EQ(parent->attachedSheet(), c->window());
  // The stopped animation serves as a marker: a second begin that did its work again would start
  // it.
  c->progressIndicator()->stopAnimation(objc::Value());
  c->beginSheetModalForWindow(parent);  // the same parent: nothing changes
  EXPECT_FALSE(c->progressIndicator()->isAnimating());
  EXPECT_EQ(parent->sheets().size(), 1u);
  // The panel does not enter itself in the shared sheet manager, so ending all sheets there would
  // not reach it.
  EXPECT_FALSE(VXApp::shared()->sheetManager()->hasAnySheet());

  c->forceDisplay();
  c->endSheet();
  EXPECT_FALSE(c->window()->isVisible());
  EXPECT_EQ(parent->attachedSheet(), nullptr);
  EXPECT_TRUE(parent->sheets().empty());
}

TEST_F(VXProgressPanelControllerTests, CancelCallsTheHandlerOnlyAndNothingElse) {
  const auto c = make();
  c->beginSheetModalForWindow(nullptr);
  driver_.click(c->buttonCancel());  // no handler: nothing
  EXPECT_TRUE(c->window()->isVisible());
  std::vector<Ref<VXProgressPanelController>> calls;
  c->setDidClickCancel([&](Ref<VXProgressPanelController> sender) { calls.push_back(std::move(sender)); });
  driver_.click(c->buttonCancel());
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], c);
  // Cancel neither closes the panel nor disables the button; ending it is left to the handler's
  // owner.
  EXPECT_TRUE(c->window()->isVisible());
  EXPECT_TRUE(c->buttonCancel()->isEnabled());
}

TEST(VXProgressPanelControllerDeathTests, TheUnsupportedInitializersStopTheProgram) {
  const objc::Value cls(objc::getClass("VXProgressPanelController"));
  EXPECT_DEATH(objc::send(cls, "initWithCoder:", objc::Value()), "init\\(coder:\\) has not been implemented");
  // An empty pattern matches any output, so here and below only the death itself is checked, not
  // its message.
  EXPECT_DEATH(objc::send(cls, "initWithWindow:", objc::Value()), "");
  EXPECT_DEATH(objc::send(cls, "init"), "");
}

}  // namespace
