/*
 * Runs the password prompt through whole modal sessions, with a scripted user and a recording
 * judge as its delegate. A test builds a prompt, queues the user's turns and calls showModal,
 * which works through the script and hands back the result. Whatever holds just while the window
 * is up is therefore noted inside the script and checked afterwards. The fixture shares the
 * driver, the judge's log and a visible front window between these steps, and puts the
 * process-wide system version back at the end.
 */
#include "CorvixNativeUI/UI/Specialized/PasswordAuthentication/VXPasswordAuthenticationWindowController.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/Alerts/Sheets/VXSheetManager.h"
#include "CorvixNativeUI/Desktop/Extensions/AppKit/ApplicationAdditions.h"
#include "CorvixNativeUI/Files/Security/VXLocalAuthentication.h"
#include "CorvixNativeUI/Files/Security/ZXCVBN/VXZXCVBN.h"
#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/Dispatch/Clock.h"
#include "Platform/Foundation/ProcessInfo.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/BiometricLocalAuthentication.h"
#include "testsupport/RecordingLocalizer.h"
#include "testsupport/UserDriver.h"

namespace {

using objc::Ref;
using objc::Value;
using C = VXPasswordAuthenticationWindowController;

// Runs during static initialization, so the name is known before a test asks for it. The builder
// yields a null window, for the case where the interface loads without one.
const bool noWindow = ns::InterfaceBuilders::add("TestPasswordPromptWithoutWindow", [](const objc::Id&) {
  return objc::Ref<ns::Window>();
});

// The judge accepts whatever equals correct and logs each question, so tests can check what was
// asked as well as what came of it.
struct VXPasswordAuthenticationWindowControllerTests : testing::Test {
  VXPasswordAuthenticationWindowControllerTests() {
    VXZXCVBN::loadFrequencyLists({{"passwords", {"password"}}}, {});
    // Prompts need a visible window to sit on. The test of child windows and sheets hides this one
    // to check the opposite case.
    front->makeKeyAndOrderFront();
    judge = objc::ForeignObject::make({"VXPasswordAuthenticationWindowControllerDelegate"},
                                      [this](objc::Selector, std::span<const Value> args) {
                                        // The arguments follow the selector: args[0] is the
                                        // prompt, args[1] the password. Logging comes before the
                                        // raise, so an attempt that raises is recorded too.
                                        judged.push_back(*args[1].string());
                                        sessionOpenWhileJudged.push_back(ns::Application::shared()->modalWindow() != nullptr);
                                        if (raises) throw ns::Exception("TestException", "judge failed");
                                        return Value(*args[1].string() == correct);
                                      });
  }
  // The version belongs to the shared process info, not to the fixture. Resetting it here works
  // even when a test stops early, and keeps a changed version from leaking into the next test.
  ~VXPasswordAuthenticationWindowControllerTests() override {
    ns::ProcessInfo::processInfo().setOperatingSystemVersion(ns::ProcessInfo::defaultOperatingSystemVersion);
  }

  using Change = std::function<void(C::Configuration::Values&)>;
  // Fills in the two required images, so a test states just what it is about. The change runs last
  // and can take an image away again.
  C::Configuration::Values values(const Change& change = {}) const {
    C::Configuration::Values made;
    made.headerImage = header;
    made.touchIDImage = touchID;
    if (change) change(made);
    return made;
  }
  Ref<C> prompt(const Change& change = {}, objc::Id authentication = VXLocalAuthentication::make(),
                std::string file = C::interfaceFileName) {
    // The local variable hides the method of the same name, even in its own initializer, hence
    // this->.
    auto values = this->values(change);
    auto made = C::make(localizer.localizer(), authentication, C::Configuration::make(std::move(values)), std::move(file));
    made->setDelegate(judge->adapter<C::Delegate>());
    return made;
  }
  // Each new session: the user types the next password (or none: Cancel) and acts.
  void answer(const Ref<C>& c, std::vector<std::optional<std::string>> passwords,
              std::function<void(std::size_t)> before = {}) {
    // The handler may be copied, and its call operator is const, so the turn count lives behind a
    // shared pointer that the copies have in common.
    driver.whenModal([this, c, passwords = std::move(passwords), before = std::move(before),
                      turn = std::make_shared<std::size_t>(0)](const Ref<ns::Window>& window) {
      // Returning before the count goes up means a sheet that is not the modal window uses up no
      // turn.
      if (window->isSheet() && ns::Application::shared()->modalWindow() != window) return;
      const auto index = (*turn)++;
      // Runs before the animations are cleared and before anything is typed, so it sees the window
      // as the previous attempt left it.
      if (before) before(index);
      // Clearing here means that a "frameOrigin" animation found on the next turn was set after
      // this point, by the newest failure.
      window->setAnimations({});
      // With {"1", nullopt}, turn 0 submits "1" and turn 1 cancels. Running past the end also
      // cancels, so a prompt that asks more often than expected ends instead of waiting.
      if (index >= passwords.size() || !passwords[index]) {
        c->buttonCancelAction();
        return;
      }
      // The action is called directly, not through the button, so a password can be submitted even
      // while OK is disabled.
      c->textFieldPassword()->setStringValue(*passwords[index]);
      c->buttonOKAction();
    });
  }

  // Declared first, so it is built before the windows below and destroyed after them.
  UserDriver driver;
  // Puts each key in angle brackets, so a text that went through the localizer can be told from a
  // literal one.
  RecordingLocalizer localizer{[](const std::string& key) { return "<" + key + ">"; }};
  Ref<ns::Image> header = ns::Image::make({32, 32});
  Ref<ns::Image> touchID = ns::Image::make({16, 16});
  Ref<ns::Window> front = ns::Window::make({100, 100, 800, 600});
  Ref<objc::ForeignObject> judge;
  std::string correct = "right";
  bool raises = false;
  std::vector<std::string> judged;
  std::vector<bool> sessionOpenWhileJudged;
};

TEST_F(VXPasswordAuthenticationWindowControllerTests, RepeatedFailuresShakeAndHoldOKBackOnlyForTheNewest) {
  driver.advanceClock(0);
  const auto c = prompt();
  std::vector<std::string> seen;
  const auto ok = [&] { return c->buttonOK()->isEnabled() ? "on" : "off"; };
  // Seven wrong passwords and then Cancel. Turn n sees the effect of failure n, so turn 0 has
  // nothing to record.
  answer(c, {"1", "2", "3", "4", "5", "6", "7", std::nullopt}, [&](std::size_t turn) {
    const auto window = c->window();
    const bool shaken = window->animations().contains("frameOrigin");
    if (turn > 0) seen.push_back(std::string(shaken ? "shaken " : "still ") + ok());
    if (turn == 3) {
      // The 4th half a second after the 3rd.
      driver.advanceClock(0.5);
    }
    // After the 4th failure OK is still off at 1.4 seconds and back on at 1.5.
    if (turn == 4) {
      driver.advanceClock(1.4);
      seen.push_back(ok());
      driver.advanceClock(0.1);
      seen.push_back(ok());
    }
    // Failures 5 to 7 follow with no clock step between them. OK stays off until 3.0 seconds after
    // the 7th, so a timer left from an earlier failure must not turn it on sooner.
    if (turn == 7) {
      driver.advanceClock(2.9);
      seen.push_back(ok());
      driver.advanceClock(0.1);
      seen.push_back(ok());
    }
  });
  const auto result = c->showModal();
  // Turns 1 to 3 give one entry each, turn 4 gives three, turns 5 and 6 one each and turn 7 three:
  // eleven in all.
  EXPECT_EQ(seen, (std::vector<std::string>{"shaken on", "shaken on", "shaken on", "shaken off", "off", "on",
                                            "shaken off", "shaken off", "shaken off", "off", "on"}));
  EXPECT_EQ(c->attempts(), 7u);
  EXPECT_EQ(judged, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7"}));
  EXPECT_EQ(sessionOpenWhileJudged, std::vector<bool>(7, false)) << "each OK ends its session first";
  EXPECT_TRUE(result->wasCanceled());
  EXPECT_EQ(result->password(), "");
  EXPECT_FALSE(result->isPasswordCorrect());
  EXPECT_EQ(c->textFieldPassword()->stringValue(), "") << "the prompt forgets what was typed";
}

TEST_F(VXPasswordAuthenticationWindowControllerTests, TheWrongTextStaysBetweenAttemptsAndOnlyADelegatesYesOpens) {
  // The initial password is shown on the first turn. The second turn must show "wrong", which
  // proves that the field is not filled again from the configuration.
  const auto c = prompt([](auto& v) { v.initialPassword = "right"; });
  std::vector<std::string> shown;
  answer(c, {"wrong", "right"}, [&](std::size_t) { shown.push_back(c->textFieldPassword()->stringValue()); });
  const auto result = c->showModal();
  EXPECT_EQ(shown, (std::vector<std::string>{"right", "wrong"}));
  EXPECT_TRUE(result->isPasswordCorrect());
  EXPECT_FALSE(result->wasCanceled());
  EXPECT_EQ(result->password(), "right");

  const auto unjudged = prompt();
  // Without a judge no password can be right, so the script has to end with Cancel.
  unjudged->setDelegate(nullptr);
  answer(unjudged, {"anything", std::nullopt});
  const auto refused = unjudged->showModal();
  EXPECT_EQ(unjudged->attempts(), 1u) << "no delegate: wrong";
  EXPECT_TRUE(refused->wasCanceled());

  const auto unedited = prompt([](auto& v) { v.initialPassword = "right"; });
  // Does not use answer, which would overwrite the field before pressing OK.
  driver.whenModal([&](const Ref<ns::Window>&) { unedited->buttonOKAction(); });
  EXPECT_TRUE(unedited->showModal()->isPasswordCorrect()) << "the initial password submits unedited";
}

TEST_F(VXPasswordAuthenticationWindowControllerTests, TheKeychainChoiceFollowsThePopUpAndTheTouchIDHint) {
  const auto plain = prompt([](auto& v) { v.showAddToKeychain = true; });
  // Asking for the window loads the interface, which has to happen before the controls are read.
  plain->window();
  const auto popup = plain->popupButtonKeychain();
  EXPECT_EQ(popup->numberOfItems(), 3) << "no biometrics here";
  EXPECT_EQ(popup->itemArray()[0]->title(), "<Don't add Password to Keychain>");
  EXPECT_TRUE(popup->itemArray()[1]->isSeparatorItem());
  EXPECT_TRUE(plain->textFieldTouchIDInfo()->isHidden());
  EXPECT_TRUE(plain->imageViewTouchIDInfo()->isHidden());
  EXPECT_TRUE(popup->isEnabled());
  EXPECT_EQ(plain->window()->title(), "");

  // Item 0 declines, item 2 adds the password and item 3 adds it with Touch ID; item 1 is the
  // separator. In the last row item 3 is selected but the choice was not offered, so all three
  // flags must come back false.
  const struct {
    bool show;
    std::int64_t item;
    bool add, touchID, modify;
  } cases[] = {{true, 3, true, true, true}, {true, 2, true, false, true}, {true, 0, false, false, true},
               {false, 3, false, false, false}};
  for (const auto& test : cases) {
    const auto c = prompt(
        [&](auto& v) {
          v.windowTitle = "Unlock";
          v.touchIDKBURL = ns::URL::withString("https://example.com/touch-id");
          v.showAddToKeychain = test.show;
        },
                          BiometricLocalAuthentication::make());
    c->window();
    // Biometrics add the fourth item, the one that asks for Touch ID.
    EXPECT_EQ(c->popupButtonKeychain()->numberOfItems(), 4);
    EXPECT_EQ(c->popupButtonKeychain()->isEnabled(), test.show);
    EXPECT_EQ(c->textFieldTouchIDInfo()->isHidden(), !test.show);
    EXPECT_EQ(c->imageViewTouchIDInfo()->image(), touchID);
    c->popupButtonKeychain()->selectItemAtIndex(test.item);
    driver.whenModal([&](const Ref<ns::Window>&) {
      c->textFieldPassword()->setStringValue("right");
      c->buttonOKAction();
    });
    const auto result = c->showModal();
    EXPECT_EQ(result->addToKeychain(), test.add) << test.item;
    EXPECT_EQ(result->keychainRetrievalRequiresTouchID(), test.touchID) << test.item;
    EXPECT_EQ(result->allowKeychainModifications(), test.modify) << test.item;
    EXPECT_EQ(c->window()->title(), "Unlock");
  }
  // Cancel leaves the pop-up as it was, and permission to modify the keychain follows from the
  // choice being offered, not from a password being accepted.
  const auto cancelled = prompt([](auto& v) { v.showAddToKeychain = true; });
  answer(cancelled, {std::nullopt});
  EXPECT_TRUE(cancelled->showModal()->allowKeychainModifications()) << "as offered";
}

TEST_F(VXPasswordAuthenticationWindowControllerTests, FromElevenOnAChildCentredOnTheFrontWindowBeforeASheet) {
  const auto child = prompt([](auto& v) {
    v.preventsApplicationTerminationWhenModal = true;
    v.shakeInitially = true;
  });
  bool centred = false, shakenAtOnce = false;
  // The parent, the position and the animation are read during the session, because the prompt
  // leaves its parent when it ends.
  driver.whenModal([&](const Ref<ns::Window>& window) {
    centred = window->parentWindow() == front && window->styleMask() == ns::Window::titled &&
              window->frame().midX() == front->frame().midX() && window->titleVisibility() == ns::Window::TitleVisibility::hidden;
    // No password has been submitted yet, so this shake comes from shakeInitially.
    shakenAtOnce = window->animations().contains("frameOrigin");
    child->buttonCancelAction();
  });
  EXPECT_TRUE(child->showModal()->wasCanceled());
  EXPECT_TRUE(centred);
  EXPECT_TRUE(shakenAtOnce);
  EXPECT_FALSE(child->presentAsSheet());
  EXPECT_TRUE(child->window()->preventsApplicationTerminationWhenModal());
  EXPECT_FALSE(child->window()->parentWindow()) << "it leaves the parent";
  EXPECT_TRUE(front->childWindows().empty());

  // On 10.15 the same front window gets a sheet instead of a child window. The fixture's
  // destructor restores the version.
  ns::ProcessInfo::processInfo().setOperatingSystemVersion({10, 15, 0});
  const auto sheet = prompt();
  EXPECT_TRUE(sheet->presentAsSheet());
  bool tracked = false;
  answer(sheet, {std::nullopt}, [&](std::size_t) {
    // Noted while the sheet is up; after showModal the sheet manager must have let go of it.
    tracked = vx_sheetManager(*ns::Application::shared())->frontmostSheet() == sheet->window();
  });
  sheet->showModal();
  EXPECT_TRUE(tracked);
  EXPECT_FALSE(vx_sheetManager(*ns::Application::shared())->hasAnySheet());
  EXPECT_FALSE(front->attachedSheet());

  // The version is still 10.15, so the missing front window alone decides against a sheet here.
  front->orderOut();
  const auto hidden = prompt();
  answer(hidden, {std::nullopt});
  hidden->showModal();
  EXPECT_FALSE(hidden->presentAsSheet()) << "no visible window to sit on";

  // No new answer is queued: with no window to show, showModal has to return a canceled result by
  // itself.
  const auto none = prompt({}, VXLocalAuthentication::make(), "TestPasswordPromptWithoutWindow");
  const auto result = none->showModal();
  EXPECT_TRUE(result->wasCanceled());
}

TEST_F(VXPasswordAuthenticationWindowControllerTests, ARaisingDelegateClosesThePromptFirst) {
  const auto c = prompt();
  raises = true;
  // One password is enough, because the exception ends the run before a second turn.
  answer(c, {"typed"});
  // The exception reaches the caller of showModal. The checks below make sure that the window, the
  // modal session and the typed text are gone by then.
  EXPECT_THROW(c->showModal(), ns::Exception);
  EXPECT_FALSE(c->window()->isVisible());
  EXPECT_FALSE(ns::Application::shared()->modalWindow());
  EXPECT_EQ(c->textFieldPassword()->stringValue(), "");
}

TEST_F(VXPasswordAuthenticationWindowControllerTests, WhatTheManagedProgramHandsInIsChecked) {
  const auto configuration = C::Configuration::make(values());
  // Each row leaves out one of the three arguments, so each check is met on its own.
  const std::vector<std::vector<Value>> attempts = {
      {Value(), Value(VXLocalAuthentication::make()), Value(configuration)},
      {localizer.object(), Value(), Value(configuration)},
      {localizer.object(), Value(VXLocalAuthentication::make()), Value()},
  };
  for (const auto& args : attempts) {
    // Allocation and initialization are separate sends, so the object is still at hand after the
    // initializer has thrown.
    const auto made = objc::send<Value>(Value(objc::getClass("VXPasswordAuthenticationWindowController")), "alloc");
    try {
      objc::send(made, "initWithLocalizer:localAuthentication:configuration:", args[0], args[1], args[2]);
      // Reached just when nothing was thrown. It does not stop the test, so the remaining rows
      // still run.
      ADD_FAILURE() << "taken";
    } catch (const ns::Exception& e) {
      EXPECT_EQ(e.name(), "NSInvalidArgumentException");
    }
    // A refused initializer must not have stored the configuration, even when that argument was a
    // good one.
    EXPECT_FALSE(std::dynamic_pointer_cast<C>(*made.object())->configuration());
  }
  EXPECT_THROW(C::Configuration::make(values([](auto& v) { v.headerImage = nullptr; })), ns::Exception);
}

TEST(VXPasswordAuthenticationWindowControllerDeathTests, RefusedInitializersStopTheProgram) {
  // This style runs the test program anew for each death check instead of relying on a bare fork,
  // which is unreliable once other threads exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const Value cls(objc::getClass("VXPasswordAuthenticationWindowController"));
  // The expected text is a regular expression, so its parentheses are escaped.
  EXPECT_DEATH(objc::send(cls, "initWithCoder:", Value()), "init\\(coder:\\) has not been implemented");
  EXPECT_DEATH(objc::send(cls, "initWithWindow:", Value()), "init\\(window:\\)");
  EXPECT_DEATH(objc::send(cls, "init"), "has not been implemented");
  EXPECT_DEATH(objc::send(Value(objc::getClass("VXPasswordAuthenticationWindowControllerConfiguration")), "init"),
               "has not been implemented");
}

}  // namespace
