/*
 * Drives the KeePass sheet as a user and an Objective-C caller would, and checks its texts, stored
 * entries, runs, browse panel and argument checks. The fixture shows a front window for the sheet
 * to attach to and makes controllers with a localizer that marks translated text. A run blocks the
 * test, so clicks and closes come from the driver's callback or from blocks queued on the main
 * queue beforehand. The death tests need no fixture.
 */
#include "CorvixNativeUI/UI/Specialized/KeePassAuthentication/VXKeePassAuthenticationWindowController.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "CorvixNativeUI/Alerts/Sheets/VXSheetManager.h"
#include "CorvixNativeUI/Desktop/Extensions/AppKit/ApplicationAdditions.h"
#include "CorvixNativeUI/Files/Security/VXLocalAuthentication.h"
#include "CorvixNativeUI/Files/Security/ZXCVBN/VXZXCVBN.h"
#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/AppKit/SavePanel.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/BiometricLocalAuthentication.h"
#include "testsupport/RecordingLocalizer.h"
#include "testsupport/TemporaryFolder.h"
#include "testsupport/UserDriver.h"

namespace {

using objc::Ref;
using objc::Value;
using C = VXKeePassAuthenticationWindowController;

// Registers an interface whose builder returns no window, for the case where runAsModalSheet has
// nothing to show.
const bool noWindow = ns::InterfaceBuilders::add("TestKeePassSheetWithoutWindow", [](const objc::Id&) {
  return objc::Ref<ns::Window>();
});

struct VXKeePassAuthenticationWindowControllerTests : testing::Test {
  VXKeePassAuthenticationWindowControllerTests() {
    VXZXCVBN::loadFrequencyLists({{"passwords", {"password"}}}, {});
    // The sheet attaches to this window; a test that wants a free-standing one orders it out
    // first.
    front->makeKeyAndOrderFront();
  }
  Ref<C> sheet(objc::Id authentication = VXLocalAuthentication::make()) {
    return C::make(localizer.localizer(), authentication, VXFileManager::make(), resources);
  }
  // The field, or its field editor standing in for it.
  static bool focused(const Ref<ns::Window>& window, const Ref<ns::TextField>& field) {
    const auto responder = window->firstResponder();
    return responder && (responder == field || responder == field->currentEditor());
  }
  static std::int64_t sheetsListed() { return vx_sheetManager(*ns::Application::shared())->numberOfSheets(); }

  UserDriver driver;
  // The angle brackets show what went through the localizer: "<Key File>:" proves that the colon
  // was added after the lookup.
  RecordingLocalizer localizer{[](const std::string& key) { return "<" + key + ">"; }};
  Ref<ns::Image> image = ns::Image::make({16, 16});
  // Three separate image objects, so that a comparison fails if one is used in another's place.
  Ref<C::Resources> resources = C::Resources::make(image, ns::Image::make({12, 12}), ns::Image::make({8, 8}),
                                                   ns::URL::withString("https://example.com/touch-id"));
  Ref<ns::Window> front = ns::Window::make({100, 100, 800, 600});
};

TEST_F(VXKeePassAuthenticationWindowControllerTests, TextsTheDocumentAndTheKeychainChoice) {
  TemporaryFolder folder;
  const auto file = folder.path() / "Passwords.kdbx";
  std::ofstream(file) << "x";
  const auto c = sheet();
  c->setFilePath(file.string());
  // Called for its effect of loading the window, after the path was set; the subtitle must then
  // show the stored path.
  c->window();
  EXPECT_EQ(c->window()->title(), "<Enter Master Key>");
  EXPECT_EQ(c->textFieldHeader()->stringValue(), "<Enter Master Key>");
  EXPECT_EQ(c->checkBoxMasterPassword()->title(), "<Master Password>:") << "the colon after translation";
  EXPECT_EQ(c->checkBoxKeyFile()->title(), "<Key File>:");
  EXPECT_EQ(c->textFieldHeaderSubTitle()->stringValue(), "<Document: \"Passwords.kdbx\">");
  // Four items are built, the separator included, and the Touch ID one is removed, which leaves
  // three.
  EXPECT_EQ(c->popupButtonKeychain()->numberOfItems(), 3) << "no biometrics here";
  EXPECT_TRUE(c->textFieldTouchIDInfo()->isHidden());
  EXPECT_EQ(c->buttonKeyFileBrowse()->image(), resources->keyFileButtonImage());

  const auto touchID = sheet(BiometricLocalAuthentication::make());
  touchID->window();
  EXPECT_EQ(touchID->popupButtonKeychain()->numberOfItems(), 4);
  EXPECT_FALSE(touchID->textFieldTouchIDInfo()->isHidden());
  EXPECT_EQ(touchID->imageViewTouchIDInfo()->image(), resources->touchIDImage());
  // Index 3 answers yes to both questions; index 2, tried next, only to the first.
  touchID->popupButtonKeychain()->selectItemAtIndex(3);
  EXPECT_TRUE(touchID->addToKeychain());
  EXPECT_TRUE(touchID->keychainRetrievalRequiresTouchID());
  touchID->popupButtonKeychain()->selectItemAtIndex(2);
  EXPECT_TRUE(touchID->addToKeychain());
  EXPECT_FALSE(touchID->keychainRetrievalRequiresTouchID());
}

TEST_F(VXKeePassAuthenticationWindowControllerTests, EntriesAreStoredUntilLoadedThenHeldByTheControls) {
  const auto c = sheet();
  // Given before the window exists, so these values live in the members until c->window() loads it
  // and moves them into the controls.
  c->setAuthenticationInfo(VXKeePassAuthenticationInfo::make(true, false, "typed", "/k"));
  EXPECT_EQ(c->masterPassword(), "typed") << "stored before the window loads";
  const auto window = c->window();
  EXPECT_EQ(c->checkBoxMasterPassword()->state(), ns::ControlState::on);
  EXPECT_TRUE(c->textFieldMasterPassword()->isEnabled());
  EXPECT_FALSE(c->textFieldKeyFile()->isEnabled());
  EXPECT_FALSE(c->buttonKeyFileBrowse()->isEnabled());
  EXPECT_TRUE(focused(window, c->textFieldMasterPassword()));
  c->setMasterPassword("  ");
  EXPECT_EQ(c->masterPassword(), "typed") << "a blank value keeps the field's text";
  // Switching the part off disables the field but keeps its text, as the next checks show.
  c->setMasterPasswordEnabled(false);
  EXPECT_FALSE(c->textFieldMasterPassword()->isEnabled());
  EXPECT_EQ(c->masterPassword(), "typed");
  const auto info = c->authenticationInfo();
  EXPECT_FALSE(info->masterPasswordEnabled());
  EXPECT_EQ(info->keyFile(), "/k");

  // With only the key file enabled, the focus must go to its field and not to the password.
  const auto keyFile = sheet();
  keyFile->setKeyFileEnabled(true);
  keyFile->window();
  EXPECT_TRUE(keyFile->textFieldKeyFile()->isEnabled());
  EXPECT_TRUE(keyFile->buttonKeyFileBrowse()->isEnabled());
  EXPECT_TRUE(focused(keyFile->window(), keyFile->textFieldKeyFile()));
}

TEST_F(VXKeePassAuthenticationWindowControllerTests, RunsShareOneSessionUntilClosedFromAnyThread) {
  const auto c = sheet();
  int shown = 0;
  driver.whenModal([&](const Ref<ns::Window>& window) {
    // The callback counts the windows shown and presses OK for the first one only, so the later
    // runs must be ended in some other way.
    if (++shown == 1) {
      EXPECT_EQ(window->sheetParent(), front);
      c->buttonOKAction();
    }
  });
  EXPECT_TRUE(c->runAsModalSheet()) << "OK with both boxes off";
  EXPECT_EQ(sheetsListed(), 1);
  EXPECT_TRUE(c->window()->isVisible()) << "open between runs";

  // Queued and not called directly, because the run first clears the response and then blocks; a
  // Cancel pressed before it would be forgotten.
  dispatch::Queue::main().async([&] { c->buttonCancelAction(); });
  EXPECT_FALSE(c->runAsModalSheet());
  EXPECT_EQ(sheetsListed(), 1) << "the same sheet, tracked once";
  const int shownBefore = shown;

  // Declared out here so that the thread can be joined after the run. closeWindow waits for the
  // main thread, so joining inside the queued block would leave each waiting for the other.
  std::thread closer;
  std::atomic<bool> closed = false;
  dispatch::Queue::main().async([&] {
    closer = std::thread([&] {
      c->closeWindow();
      closed = true;
    });
  });
  // No button is pressed in this run: the dismissed session ends it, and the empty response counts
  // as NO.
  EXPECT_FALSE(c->runAsModalSheet()) << "a close during a run ends it";
  closer.join();
  EXPECT_TRUE(closed);
  EXPECT_FALSE(c->window()->isVisible());
  EXPECT_EQ(shown, shownBefore) << "the second and third runs showed nothing new";
  EXPECT_EQ(sheetsListed(), 0);
  EXPECT_FALSE(front->attachedSheet());

  // The session was closed, so this run presents the sheet again and the driver's callback can
  // press OK.
  driver.whenModal([&](const Ref<ns::Window>&) { c->buttonOKAction(); });
  EXPECT_TRUE(c->runAsModalSheet()) << "shown anew";
  c->closeWindow();
  EXPECT_EQ(sheetsListed(), 0);
  // Closing once more finds no session and has to do nothing.
  c->closeWindow();
}

TEST_F(VXKeePassAuthenticationWindowControllerTests, WithoutAVisibleFrontWindowItRunsAsATitledWindowAndWithoutOneAnswersNo) {
  // With the front window hidden there is nothing to attach to, and the same window must appear on
  // its own.
  front->orderOut();
  const auto c = sheet();
  Ref<ns::Window> shown;
  driver.whenModal([&](const Ref<ns::Window>& window) {
    shown = window;
    c->buttonOKAction();
  });
  EXPECT_TRUE(c->runAsModalSheet());
  EXPECT_EQ(shown, c->window());
  EXPECT_FALSE(c->window()->isSheet());
  EXPECT_EQ(c->window()->styleMask(), ns::Window::titled);
  c->closeWindow();
  EXPECT_EQ(sheetsListed(), 0);

  const auto none = C::make(localizer.localizer(), VXLocalAuthentication::make(), VXFileManager::make(), resources,
                            "TestKeePassSheetWithoutWindow");
  // The run returns before it makes a session, so the shake and the close that follow must cope
  // with neither a window nor a loop.
  EXPECT_FALSE(none->runAsModalSheet());
  none->shakeWindow();
  none->closeWindow();
}

TEST_F(VXKeePassAuthenticationWindowControllerTests, BrowseShowsThePanelOnTheSheetAndAChoiceFillsTheField) {
  TemporaryFolder folder;
  std::ofstream(folder.path() / "db.key") << "k";
  const auto c = sheet();
  c->setKeyFileEnabled(true);
  c->setKeyFile("/before");
  bool onTheSheet = false, otherTypes = false, browsed = false;
  int panels = 0;
  // Called for the sheet as well as for the panels, so it first looks at the kind of window. The
  // first panel gets a choice, the second is cancelled.
  driver.whenModal([&](const Ref<ns::Window>& window) {
    if (const auto panel = std::dynamic_pointer_cast<ns::SavePanel>(window)) {
      onTheSheet = panel->sheetParent() == c->window();
      otherTypes = panel->allowsOtherFileTypes();
      if (++panels == 1) {
        panel->setDirectoryURL(ns::URL::fileURLWithPath(folder.path()));
        UserDriver::chooseInPanel(panel, {"db.key"});
        UserDriver::confirmPanel(panel);
      } else {
        UserDriver::cancelPanel(panel);
      }
      // Ends the run once the panel has been dealt with. It is queued so that the callback can
      // return first.
      dispatch::Queue::main().async([&] { c->buttonCancelAction(); });
      return;
    }
    // The flag keeps a repeated callback for the sheet from opening a second panel.
    if (!browsed && window == c->window()) {
      browsed = true;
      c->buttonKeyFileBrowseAction();
    }
  });
  c->runAsModalSheet();
  EXPECT_TRUE(onTheSheet);
  EXPECT_TRUE(otherTypes);
  // The choice may arrive after the run has ended, so the test waits for the field to change
  // instead of reading it at once.
  driver.waitUntil([&] { return c->keyFile() != "/before"; });
  EXPECT_EQ(std::filesystem::path(c->keyFile()).filename(), "db.key");
  const auto chosen = c->keyFile();
  c->buttonKeyFileBrowseAction();
  driver.waitUntil([&] { return panels == 2; });
  // The condition is never true, so the main loop runs for the full 20 milliseconds and a late
  // result would have time to change the field.
  ns::RunLoop::main().runUntil([] { return false; }, std::chrono::milliseconds(20));
  EXPECT_EQ(c->keyFile(), chosen) << "Cancel changes nothing";
  c->closeWindow();
}

TEST_F(VXKeePassAuthenticationWindowControllerTests, WhatTheManagedProgramHandsInIsChecked) {
  // Each row leaves out a different one of the four arguments, so each check in the initializer is
  // tried by itself.
  const std::vector<std::vector<Value>> attempts = {
      {Value(), Value(VXLocalAuthentication::make()), Value(VXFileManager::make()), Value(resources)},
      {localizer.object(), Value(), Value(VXFileManager::make()), Value(resources)},
      {localizer.object(), Value(VXLocalAuthentication::make()), Value(), Value(resources)},
      {localizer.object(), Value(VXLocalAuthentication::make()), Value(VXFileManager::make()), Value()},
  };
  for (const auto& args : attempts) {
    // Goes through alloc and the selector, the way an Objective-C caller does, and not through
    // make.
    const auto made = objc::send<Value>(Value(objc::getClass("VXKeePassAuthenticationWindowController")), "alloc");
    try {
      objc::send(made, "initWithLocalizer:localAuthentication:fileManager:resources:", args[0], args[1], args[2], args[3]);
      ADD_FAILURE() << "taken";
    } catch (const ns::Exception& e) {
      EXPECT_EQ(e.name(), "NSInvalidArgumentException");
    }
    // Nothing may have been stored by the refused call, not even the arguments that were valid.
    EXPECT_FALSE(std::dynamic_pointer_cast<C>(*made.object())->resources());
  }
  // The missing key file image is what is refused here; the nil address would be accepted.
  EXPECT_THROW(C::Resources::make(image, nullptr, image, nullptr), ns::Exception);
  const auto c = sheet();
  // A nil string must arrive as an empty one, which the method table sees to.
  objc::send(Value(c), "setMasterPassword:", Value());
  objc::send(Value(c), "setFilePath:", Value());
  EXPECT_EQ(c->masterPassword(), "");
  EXPECT_EQ(c->filePath(), "");
}

TEST(VXKeePassAuthenticationWindowControllerDeathTests, RefusedInitializersStopTheProgram) {
  // In this style GoogleTest runs the test program again for the dying statement, instead of only
  // forking a process that may already have threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const Value cls(objc::getClass("VXKeePassAuthenticationWindowController"));
  // The expected text is a regular expression, so the parentheses of the message are escaped.
  EXPECT_DEATH(objc::send(cls, "initWithCoder:", Value()), "init\\(coder:\\) has not been implemented");
  EXPECT_DEATH(objc::send(cls, "initWithWindow:", Value()), "init\\(window:\\)");
  EXPECT_DEATH(objc::send(cls, "init"), "has not been implemented");
  EXPECT_DEATH(objc::send(Value(objc::getClass("VXKeePassAuthenticationInfo")), "init"), "has not been implemented");
}

}  // namespace
