/*
 * Tests the shared application through both its C++ methods and its Objective-C selectors: modal
 * sessions, sheets, action routing, launching, activation and delayed work on the clock. Modal
 * tests install a responder that plays the user by clicking a button; the click reaches an
 * ActionTarget, whose onPress ends the session or sheet. Where work is queued, a test has to turn
 * the main loop, by a modal run or runUntil(), before it can see the result.
 */
#include "Platform/AppKit/Application.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "Platform/Dispatch/Clock.h"
#include "Platform/AppKit/Control.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/ObjC/Send.h"

namespace {

namespace ModalResponse = ns::ModalResponse;
using ns::Window;

class ApplicationTests : public testing::Test {
 protected:
  // Application and clock are shared by the whole process, so windows, responders, time-outs or
  // virtual time left behind would leak into the next test.
  void TearDown() override {
    app->reset();
    ns::Clock::shared().reset();
  }
  const objc::Ref<ns::Application>& app = ns::Application::shared();
};

// An object that answers the actions it is given, counting them.
class ActionTarget final : public objc::Object {
 public:
  const objc::Class& objcClass() const override;
  std::vector<std::string> received;
  std::function<void()> onPress;
};

// Registers the class with its one action, so that selector lookups such as respondsToSelector
// find "press:" on an ActionTarget.
const objc::ClassRegistration targetRegistration{{
    .name = "ApplicationTestsTarget",
    .alloc = objc::allocate<ActionTarget>,
    .instanceMethods = {{"press:",
                         [](ActionTarget& t, const objc::Value&) {
                           // Recorded before onPress runs, so the press already counts when the
                           // callback acts on it.
                           t.received.push_back("press:");
                           if (t.onPress) t.onPress();
                         }}},
}};
const objc::Class& ActionTarget::objcClass() const { return targetRegistration.cls(); }

// Each button sends "press:" to the given target, so tests tell buttons apart by title and choose
// the effect through the target's onPress.
objc::Ref<ns::Control> addButton(const objc::Ref<Window>& window, const std::string& title, const objc::Id& target) {
  auto button = ns::Control::make({10, 10, 80, 24});
  button->cell()->setTitle(title);
  button->setTarget(target);
  button->setAction("press:");
  window->contentView()->addSubview(button);
  return button;
}

// Searches depth first, the view itself before its children, and returns the first control with
// the title, or nil.
objc::Ref<ns::Control> findButton(const objc::Ref<ns::View>& view, const std::string& title) {
  if (auto control = std::dynamic_pointer_cast<ns::Control>(view); control && control->cell()->title() == title)
    return control;
  for (const auto& child : view->subviews())
    if (auto found = findButton(child, title)) return found;
  return nullptr;
}

TEST_F(ApplicationTests, AModalWindowIsAnsweredByTheModalResponder) {
  const auto panel = Window::make({0, 0, 300, 200});
  const auto target = std::make_shared<ActionTarget>();
  target->onPress = [&] { app->stopModal(ModalResponse::ok); };
  addButton(panel, "OK", target);
  objc::Ref<Window> seenModal;
  app->setModalResponder([&](const objc::Ref<Window>& window) {
    // Taken while the session is still unanswered; after the click, modalWindow() would skip it.
    seenModal = app->modalWindow();
    findButton(window->contentView(), "OK")->performClick();
  });
  // The responder is queued when the session begins and runs inside this call's loop, where the
  // click stops the session with ok.
  EXPECT_EQ(app->runModalForWindow(panel), ModalResponse::ok);
  EXPECT_EQ(seenModal, panel);
  EXPECT_EQ(app->modalWindow(), nullptr);
  EXPECT_TRUE(panel->isKeyWindow());
}

TEST_F(ApplicationTests, AWindowWithASheetRunModallyEndsWithTheSheetsCode) {
  const auto window = Window::make({0, 0, 500, 400});
  window->makeKeyAndOrderFront();
  const auto sheet = Window::make({0, 0, 300, 100});
  const auto target = std::make_shared<ActionTarget>();
  target->onPress = [&] { window->endSheet(sheet, 1001); };
  addButton(sheet, "Replace", target);
  std::vector<std::int64_t> codes;
  // Ending the sheet calls this handler, which passes the sheet's code on to the modal session.
  // That is how 1001 becomes the result of the modal run.
  window->beginSheet(sheet, [&](std::int64_t code) {
    codes.push_back(code);
    app->stopModal(code);
  });
  std::vector<objc::Ref<Window>> answered;
  // Installed after beginSheet, and modalWindowAppeared() queues nothing without a responder, so
  // the one answer comes from the modal run.
  app->setModalResponder([&](const objc::Ref<Window>& w) {
    answered.push_back(w);
    findButton(w->contentView(), "Replace")->performClick();
  });
  EXPECT_EQ(app->runModalForWindow(sheet), 1001);
  EXPECT_EQ(codes, (std::vector<std::int64_t>{1001}));
  EXPECT_EQ(answered, (std::vector<objc::Ref<Window>>{sheet})) << "answered once, while it was shown";
  EXPECT_EQ(window->attachedSheet(), nullptr);

  // Sheets are answered on a later pass of the main loop, never inside beginSheet.
  const auto again = Window::make({0, 0, 300, 100});
  addButton(again, "Replace", target);
  // The responder from above is still installed and clicks "Replace" again; the new onPress makes
  // that click end the second sheet.
  target->onPress = [&] { window->endSheet(again, 1000); };
  window->beginSheet(again, [&](std::int64_t code) { codes.push_back(code); });
  EXPECT_EQ(codes.size(), 1u);
  EXPECT_TRUE(app->runUntil([&] { return codes.size() == 2; }, 2));
  EXPECT_EQ(codes.back(), 1000);
}

TEST_F(ApplicationTests, AModalSessionNobodyAnswersFailsFast) {
  std::vector<std::string> failures;
  // The limit of 0.05 s lies far below the 2 s bound checked later, which leaves room for a slow
  // machine.
  app->setUnansweredModalTimeout(0.05, [&](const std::string& message) { failures.push_back(message); });
  const auto window = Window::make({0, 0, 100, 100});
  window->setTitle("Stuck");
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(app->runModalForWindow(window), ModalResponse::abort);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("\"Stuck\" was not stopped"), std::string::npos) << failures[0];
}

// Steps two nested sessions by hand, without a blocking run, and follows which one a stop reaches.
TEST_F(ApplicationTests, StepwiseSessionsAndTheInnermostStopsFirst) {
  const auto outer = Window::make({0, 0, 100, 100});
  const auto inner = Window::make({0, 0, 100, 100});
  const auto outerSession = app->beginModalSession(outer);
  const auto innerSession = objc::send<objc::Ref<ns::ModalSession>>(objc::Value(app), "beginModalSessionForWindow:", inner);
  // Nobody has stopped the session, so one pass of the loop reports that it goes on.
  EXPECT_EQ(app->runModalSession(innerSession), ModalResponse::continues);
  EXPECT_EQ(app->modalWindow(), inner);
  app->stopModal();
  // The response stays with the session until it is ended, so a step after the stop still returns
  // it.
  EXPECT_EQ(app->runModalSession(innerSession), ModalResponse::stop);
  // The inner session is still on the stack here, but it has a response and is passed over.
  EXPECT_EQ(app->modalWindow(), outer);
  app->endModalSession(innerSession);
  // The inner session is gone, so the code 5 goes to the outer one.
  objc::send(objc::Value(app), "stopModalWithCode:", 5);
  EXPECT_EQ(app->runModalSession(outerSession), 5);
  app->endModalSession(outerSession);
  app->stopModal();  // with no session: nothing happens
}

TEST_F(ApplicationTests, NilTargetedActionsTravelTheResponderChain) {
  const auto window = Window::make({0, 0, 100, 100});
  window->makeKeyAndOrderFront();
  const auto sender = ns::Control::make();
  const auto delegate = std::make_shared<ActionTarget>();
  // Neither the window, its responders nor the application implement "press:", and there is no
  // delegate yet.
  EXPECT_FALSE(app->sendAction("press:", {}, objc::Value(sender)));
  app->setDelegate(delegate);
  EXPECT_TRUE(app->sendAction("press:", {}, objc::Value(sender)));
  window->setDelegate(delegate);
  // Only the target is looked up here and nothing is sent, so the count below stays at the one
  // press from before.
  EXPECT_TRUE(identical(app->targetForAction("press:", {}), objc::Value(delegate)));
  EXPECT_FALSE(app->sendAction("press:", objc::Value(std::make_shared<ns::Responder>()), objc::Value(sender)))
      << "a named target that does not answer gets nothing";
  EXPECT_EQ(delegate->received.size(), 1u);

  // A disabled control sends nothing when clicked.
  const auto button = addButton(window, "Go", delegate);
  button->setEnabled(false);
  // This click adds nothing, and the one after enabling the button raises the count from 1 to 2.
  button->performClick();
  button->setEnabled(true);
  objc::send(objc::Value(button), "performClick:", objc::Value());
  EXPECT_EQ(delegate->received.size(), 2u);
}

// A delegate that is told launching is about to finish.
class LaunchDelegate final : public objc::Object {
 public:
  const objc::Class& objcClass() const override;
  std::function<void()> onLaunch;
};

// Lets notifyDelegate() find the launch selector on the delegate and forwards it to onLaunch.
const objc::ClassRegistration launchDelegateRegistration{{
    .name = "ApplicationTestsLaunchDelegate",
    .alloc = objc::allocate<LaunchDelegate>,
    .instanceMethods = {{"applicationWillFinishLaunching:",
                         [](LaunchDelegate& d, const objc::Value&) {
                           if (d.onLaunch) d.onLaunch();
                         }}},
}};
const objc::Class& LaunchDelegate::objcClass() const { return launchDelegateRegistration.cls(); }

TEST_F(ApplicationTests, RunTellsTheDelegateThenServesTheMainLoop) {
  // This style runs the test again in a fresh process for the death test, instead of continuing
  // from a bare fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The exit code tells the outcomes apart: 7 if the queued work ran, 8 if run() returned after
  // telling the delegate, 9 if it returned without telling it.
  const auto run = [this] {
    bool told = false;
    const auto delegate = std::make_shared<LaunchDelegate>();
    delegate->onLaunch = [&] {
      told = true;
      // Runs only once the main loop turns.
      app->performOnMainLoop([] { std::_Exit(7); });
    };
    app->setDelegate(delegate);
    app->run();
    std::_Exit(told ? 8 : 9);
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(7), "");
}

TEST_F(ApplicationTests, ActivationNotifiesOnce) {
  std::vector<std::string> names;
  // The empty name matches every notification the application posts, so the list also shows their
  // order and any repeat.
  const auto token = ns::NotificationCenter::defaultCenter()->addObserver(
      "", objc::Value(app), [&](const objc::Ref<ns::Notification>& n) { names.push_back(n->name()); });
  app->activate();
  // Already active, so this adds no second entry to the names.
  app->activate();
  objc::send(objc::Value(app), "deactivate");
  ns::NotificationCenter::defaultCenter()->removeObserver(objc::Value(token));
  EXPECT_EQ(names, (std::vector<std::string>{ns::Application::didBecomeActiveNotification,
                                             ns::Application::willResignActiveNotification,
                                             ns::Application::didResignActiveNotification}));
  // Out of range, so it is refused; 1 is accepted and read back as accessory.
  EXPECT_FALSE(objc::send<bool>(objc::Value(app), "setActivationPolicy:", 7));
  EXPECT_TRUE(objc::send<bool>(objc::Value(app), "setActivationPolicy:", 1));
  EXPECT_EQ(app->activationPolicy(), ns::Application::ActivationPolicy::accessory);
}

TEST_F(ApplicationTests, TheClockRunsDelayedWorkInVirtualAndRealTime) {
  ns::Clock& clock = ns::Clock::shared();
  clock.useVirtualTime(true);
  std::vector<std::string> ran;
  clock.schedule(1.0, [&] { ran.push_back("hide"); });
  clock.schedule(0.5, [&] { ran.push_back("show"); });
  const auto cancelled = clock.schedule(0.7, [&] { ran.push_back("cancelled"); });
  clock.cancel(cancelled);
  const double start = clock.now();
  // Virtual time reaches 0.6, past "show" at 0.5 but short of the others. The next step of 0.4
  // reaches 1.0, which is enough for "hide", due at exactly that time, while the entry cancelled
  // at 0.7 stays out.
  clock.advance(0.6);
  EXPECT_EQ(ran, (std::vector<std::string>{"show"}));
  clock.advance(0.4);
  EXPECT_EQ(ran, (std::vector<std::string>{"show", "hide"}));
  EXPECT_DOUBLE_EQ(clock.now() - start, 1.0);

  // Work pending across a switch keeps its remaining delay, however far virtual time had run ahead.
  clock.advance(100);
  clock.schedule(0.25, [&] { ran.push_back("pending"); });
  clock.useVirtualTime(false);
  clock.useVirtualTime(true);
  // After 0.2 the work due at 0.25 has not run; a further 0.1 makes 0.3 and it does.
  clock.advance(0.2);
  EXPECT_EQ(ran.size(), 2u);
  clock.advance(0.1);
  EXPECT_EQ(ran.back(), "pending");

  clock.useVirtualTime(false);
  bool fired = false;
  clock.schedule(0.01, [&] { fired = true; });
  // In real time the work needs the main loop to turn, so the test waits with runUntil() instead
  // of advancing the clock.
  EXPECT_TRUE(app->runUntil([&] { return fired; }, 2));
}

}  // namespace
