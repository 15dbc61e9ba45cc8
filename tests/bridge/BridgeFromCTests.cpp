#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <new>

#include "OnePasswordKit/Loader/OPKLoader.h"
#include "OnePasswordKit/testdata/FakeFrameworks/FakeOnePasswordApp.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Window.h"
#include "Platform/ObjC/Send.h"
#include "Platform/AppKit/BitmapImageRep.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Popover.h"
#include "Platform/AppKit/SavePanel.h"
#include "Platform/Dispatch/Clock.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/Security/KeychainItems.h"
#include "tests/bridge/about_scenario.h"
#include "tests/bridge/alert_scenario.h"
#include "tests/bridge/appkit_scenario.h"
#include "tests/bridge/bindings_scenario.h"
#include "tests/bridge/bonjour_scenario.h"
#include "tests/bridge/bridge_exceptions.h"
#include "tests/bridge/bridge_scenario.h"
#include "tests/bridge/controls_scenario.h"
#include "tests/bridge/menus_scenario.h"
#include "tests/bridge/previews_scenario.h"
#include "tests/bridge/crash_scenario.h"
#include "tests/bridge/custom_images_scenario.h"
#include "tests/bridge/desktop_additions_scenario.h"
#include "tests/bridge/diagnostics_scenario.h"
#include "tests/bridge/log_viewer_scenario.h"
#include "tests/bridge/file_attributes_scenario.h"
#include "tests/bridge/file_manager_scenario.h"
#include "tests/bridge/framework_web_view_scenario.h"
#include "tests/bridge/helper_connection_scenario.h"
#include "tests/bridge/cipher_list_scenario.h"
#include "tests/bridge/icon_chooser_scenario.h"
#include "tests/bridge/colors_scenario.h"
#include "tests/bridge/computer_picker_scenario.h"
#include "tests/bridge/import_scenario.h"
#include "tests/bridge/ipc_scenario.h"
#include "tests/bridge/labels_scenario.h"
#include "tests/bridge/native_api_scenario.h"
#include "tests/bridge/notes_editor_scenario.h"
#include "tests/bridge/object_dialogs_scenario.h"
#include "tests/bridge/overview_scenario.h"
#include "tests/bridge/onepassword_scenario.h"
#include "tests/bridge/panels_scenario.h"
#include "tests/bridge/password_box_scenario.h"
#include "tests/bridge/credential_dialogs_scenario.h"
#include "tests/bridge/password_strength_scenario.h"
#include "tests/bridge/pickers_scenario.h"
#include "tests/bridge/plugin_gallery_scenario.h"
#include "tests/bridge/plugin_records_scenario.h"
#include "tests/bridge/plugin_updates_scenario.h"
#include "tests/bridge/port_check_scenario.h"
#include "tests/bridge/secrets_scenario.h"
#include "tests/bridge/session_views_scenario.h"
#include "tests/bridge/sort_and_keys_scenario.h"
#include "tests/bridge/token_pickers_scenario.h"
#include "tests/bridge/tab_bar_scenario.h"
#include "tests/bridge/small_native_scenario.h"
#include "tests/bridge/web_view_scenario.h"
#include "testsupport/LoopbackTCPListener.h"
#include "testsupport/RecordingPrograms.h"
#include "testsupport/ScopedEnvironmentVariable.h"
#include "testsupport/ServicesRequired.h"
#include "testsupport/TemporaryFolder.h"
#include "testsupport/TestCertificates.h"
#include "testsupport/WebEngineTesting.h"

namespace {

// A native method that runs out of memory, for the exceptions scenario.
struct BridgeTestHog {
  // Throws directly instead of really using up memory, so the outcome is the same on every
  // machine.
  static void exhaust() { throw std::bad_alloc(); }
};
// An object at namespace scope, so the class is registered under its name during static
// initialization, before the tests run.
const objc::ClassRegistration hog{{.name = "BridgeTestHog", .classMethods = {{"exhaust", &BridgeTestHog::exhaust}}}};

TEST(BridgeFromCTests, TheFrameworkIsDrivenByClassNameAndSelectorFromC) {
  // Starts as an empty string, so a scenario that fails without writing a reason prints nothing
  // instead of stray bytes.
  char failure[256] = "";
  ::testing::internal::CaptureStdout();
  const int status = bridge_scenario(CORVIX_FRAMEWORK_LIBRARY, failure, sizeof failure);
  // The capture is ended before the assertion; a failed ASSERT would otherwise leave the test with
  // standard output still captured.
  const std::string console = ::testing::internal::GetCapturedStdout();
  ASSERT_EQ(status, 0) << failure;
  // The accented letter shows that text outside ASCII gets from C to the console intact.
  EXPECT_EQ(console, "=!= Warning - Caf\u00e9 - from C\n");
}

TEST(BridgeFromCTests, TheHeadlessInterfaceIsDrivenFromC) {
  char failure[256] = "";
  // No library path is passed here, unlike in most of the other tests.
  ASSERT_EQ(appkit_scenario(failure, sizeof failure), 0) << failure;
}

TEST(BridgeFromCTests, TheSmallControlsAreMadeFromCOverAContainerWrittenInC) {
  char failure[256] = "";
  ASSERT_EQ(controls_scenario(CORVIX_FRAMEWORK_LIBRARY, failure, sizeof failure), 0) << failure;
}

TEST(BridgeFromCTests, TheLabelsAndCellsAreDrivenFromCAndTheClickedLinkOpens) {
  TemporaryFolder folder;
  RecordingPrograms programs(folder.path());
  ASSERT_TRUE(programs.ready());
  // The label "open" is what the recorded call begins with, as the expectation at the end shows;
  // the link's address follows on its own line.
  programs.add("xdg-open", "open");
  char failure[256] = "";
  ASSERT_EQ(labels_scenario(CORVIX_FRAMEWORK_LIBRARY, "https://support.example.com/help", failure, sizeof failure), 0)
      << failure;
  // The link may be opened from the main queue after the scenario has returned. This block is
  // queued behind such work, so once the flag is set that work has had its turn; the wait ends
  // after five seconds at the latest.
  bool drained = false;
  dispatch::Queue::main().async([&] { drained = true; });
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return drained; }, std::chrono::seconds(5)));
  EXPECT_EQ(programs.nextCall(), "open\nhttps://support.example.com/help\n");
}

TEST(BridgeFromCTests, TheColourAndFontPickersAreReachableFromCAndCallDelegatesWrittenInC) {
  char failure[256] = "";
  const int status = pickers_scenario(CORVIX_FRAMEWORK_LIBRARY, failure, sizeof failure);
  // The pickers work on the shared application, so it is reset even when the scenario failed and
  // later tests start from a fresh one.
  ns::Application::shared()->reset();
  ASSERT_EQ(status, 0) << failure;
}

TEST(BridgeFromCTests, TheSearchableMenusComboBoxAndImageViewAreReachableFromC) {
  char failure[256] = "";
  ASSERT_EQ(menus_scenario(CORVIX_FRAMEWORK_LIBRARY, failure, sizeof failure), 0) << failure;
}

TEST(BridgeFromCTests, TabPreviewsOnVirtualTimeAndTheOverviewsItemsGridAndTilesAreReachableFromC) {
  char failure[256] = "";
  // With virtual time, delays pass only when the clock is advanced, so the test neither sleeps nor
  // depends on the machine's speed.
  ns::Clock::shared().useVirtualTime(true);
  // The lambda captures nothing, which lets it turn into a plain function pointer that C can call
  // to move the clock on.
  const int status =
      previews_scenario(CORVIX_FRAMEWORK_LIBRARY, [](double seconds) { ns::Clock::shared().advance(seconds); }, failure,
                        sizeof failure);
  // Back to the ordinary clock before the assertion, or a failure here would leave later tests on
  // a clock that stands still.
  ns::Clock::shared().reset();
  ASSERT_EQ(status, 0) << failure;
}

TEST(BridgeFromCTests, TheOverviewGridAndTheMainTouchBarAreReachableFromCWithDelegatesWrittenInC) {
  char failure[256] = "";
  ASSERT_EQ(overview_scenario(CORVIX_FRAMEWORK_LIBRARY, failure, sizeof failure), 0) << failure;
}

TEST(BridgeFromCTests, CustomIconEntriesAreEncodedAndDecodedFromCWithALoggerWrittenInC) {
  const auto bitmap = ns::BitmapImageRep::make(32, 32);
  // One pixel gets a colour with three different channel values at unequal coordinates, so swapped
  // channels or swapped axes would show.
  bitmap->setPixel(3, 4, {200, 100, 50, 255});
  const auto png = bitmap->pngData();
  ASSERT_TRUE(png);
  char failure[256] = "";
  // A PNG holds zero bytes, which would cut a C string short, so it crosses as Base64 text. The
  // temporary string lives until the call has returned.
  ASSERT_EQ(custom_images_scenario(CORVIX_FRAMEWORK_LIBRARY, ns::base64Encode(*png).c_str(), failure, sizeof failure), 0)
      << failure;
}

TEST(BridgeFromCTests, AnIconChooserWithADelegateInCPicksAnIcon) {
  char failure[256] = "";
  ASSERT_EQ(icon_chooser_scenario(CORVIX_FRAMEWORK_LIBRARY, failure, sizeof failure), 0) << failure;
}

TEST(BridgeFromCTests, TheDesktopAdditionsAreReachableFromC) {
  char failure[256] = "";
  ASSERT_EQ(desktop_additions_scenario(CORVIX_FRAMEWORK_LIBRARY, failure, sizeof failure), 0) << failure;
}

TEST(BridgeFromCTests, TheFileManagerIsReachableFromC) {
  TemporaryFolder folder;
  // The stream is a temporary that closes at the end of the statement, so the three bytes are in
  // the file before the scenario opens it.
  std::ofstream(folder / "abc") << "abc";
  char failure[256] = "";
  ASSERT_EQ(file_manager_scenario(CORVIX_FRAMEWORK_LIBRARY, (folder / "abc").c_str(), failure, sizeof failure), 0)
      << failure;
}

TEST(BridgeFromCTests, KnownHostsKeychainAndPasswordGeneratorAreReachableFromC) {
  TemporaryFolder folder;
  // The process identifier in the name keeps test runs at the same time from touching each other's
  // items.
  const std::string service = "corvix-bridge-" + std::to_string(::getpid());
  const auto probe = ns::copyGenericPasswords(service);
  // Only the "not available" error counts as having no keychain. Any other error, such as one for
  // finding no items under the new name, still means that a keychain answered.
  const bool keychain = probe || probe.error() != ns::errSecNotAvailable;
  char failure[256] = "";
  // The "ssh" folder is not created here, so the scenario starts with neither the known-hosts file
  // nor its parent folder in place.
  const int status = secrets_scenario(CORVIX_FRAMEWORK_LIBRARY, (folder / "ssh" / "known_hosts").c_str(),
                                      service.c_str(), keychain, failure, sizeof failure);
  // Removes what the scenario may have stored, before the assertion, so that a failed run leaves
  // no item in the user's keychain. No account is given, so the service name alone selects it.
  if (keychain) ns::deleteGenericPassword({.service = service, .account = std::nullopt});
  ASSERT_EQ(status, 0) << failure;
  // Asked for last, so the known-hosts and generator parts have been run and checked even where
  // there is no keychain.
  CORVIX_REQUIRE_SERVICE(keychain, "unlocked Secret Service for the keychain part");
}

TEST(BridgeFromCTests, SharedMemoryAndConnectionsAreReachableFromC) {
  TemporaryFolder runtime;
  // Points the runtime folder at a temporary one. The variable is declared after the folder and so
  // is destroyed first, while the folder still exists.
  ScopedEnvironmentVariable xdg("XDG_RUNTIME_DIR", runtime.path().c_str());
  const std::string pid = std::to_string(::getpid());
  char failure[256] = "";
  // The first name has the leading slash that portable POSIX shared-memory names carry, the second
  // has none. Both hold the process identifier, so parallel runs do not collide.
  ASSERT_EQ(ipc_scenario(CORVIX_FRAMEWORK_LIBRARY, ("/corvix-bridge-" + pid).c_str(), ("corvix-bridge-" + pid).c_str(),
                         failure, sizeof failure),
            0)
      << failure;
}

TEST(BridgeFromCTests, TheHelpersProtocolAndAChildrenOnlyConnectionAreReachableFromC) {
  TemporaryFolder runtime;
  ScopedEnvironmentVariable xdg("XDG_RUNTIME_DIR", runtime.path().c_str());
  char failure[256] = "";
  const std::string name = "corvix-helper-bridge-" + std::to_string(::getpid());
  ASSERT_EQ(helper_connection_scenario(CORVIX_FRAMEWORK_LIBRARY, name.c_str(), failure, sizeof failure), 0) << failure;
  // This process is still running at this point, so the name has to vanish through the release of
  // the connection and not through the end of the process.
  EXPECT_FALSE(std::filesystem::exists(runtime.path() / "corvix" / name)) << "the released connection ends";
}

TEST(BridgeFromCTests, TheMainProgramsSheetsAndTooltipsAreDrivenFromC) {
  char failure[256] = "";
  ASSERT_EQ(native_api_scenario(failure, sizeof failure), 0) << failure;
}

TEST(BridgeFromCTests, TheMainProgramsNotificationsCertificatesMenuItemAndLabelAreDrivenFromC) {
  // The certificate is made for the same host name that the scenario is given, so the two agree.
  const std::string pem = TestCertificates::selfSigned("bridge.corvix.test");
  char failure[256] = "";
  ASSERT_EQ(small_native_scenario(pem.c_str(), "bridge.corvix.test", failure, sizeof failure), 0) << failure;
}

TEST(BridgeFromCTests, ImportReadersReadBytesFromC) {
  char failure[256] = "";
  ASSERT_EQ(import_scenario(CORVIX_FRAMEWORK_LIBRARY, failure, sizeof failure), 0) << failure;
}

TEST(BridgeFromCTests, PalettesTheColourManagerAndSelectionsAreReachableFromC) {
  char failure[256] = "";
  ASSERT_EQ(colors_scenario(CORVIX_FRAMEWORK_LIBRARY, failure, sizeof failure), 0) << failure;
}

TEST(BridgeFromCTests, PluginInstallAndUpdateInfosAreMadeAndReadFromC) {
  char failure[256] = "";
  ASSERT_EQ(plugin_records_scenario(CORVIX_FRAMEWORK_LIBRARY, failure, sizeof failure), 0) << failure;
}

TEST(BridgeFromCTests, TheUpdatesOutlineAndItsDetailRowAreMadeByNameAndTellAForeignDelegateFromC) {
  char failure[256] = "";
  ASSERT_EQ(plugin_updates_scenario(CORVIX_FRAMEWORK_LIBRARY, failure, sizeof failure), 0) << failure;
}

TEST(BridgeFromCTests, TheAboutWindowIsMadeByNameWithAForeignLocalizerFromC) {
  char failure[256] = "";
  ASSERT_EQ(about_scenario(CORVIX_FRAMEWORK_LIBRARY, failure, sizeof failure), 0) << failure;
}

TEST(BridgeFromCTests, APortIsCheckedOnAQueueOfTheFrameworkFromC) {
  // Listens before the scenario starts and until the test ends, so the port stays open during the
  // check. Its number is asked from the listener instead of being fixed, as a fixed one could be
  // in use.
  LoopbackTCPListener listener;
  char failure[256] = "";
  ASSERT_EQ(port_check_scenario(CORVIX_FRAMEWORK_LIBRARY, listener.port(), failure, sizeof failure), 0) << failure;
}

TEST(BridgeFromCTests, AnInventoryTellsAForeignDelegateFromC) {
  char failure[256] = "";
  ASSERT_EQ(bonjour_scenario(CORVIX_FRAMEWORK_LIBRARY, failure, sizeof failure), 0) << failure;
}

TEST(BridgeFromCTests, CrashLogsAreSavedListedAndReadFromC) {
  // The crash logs go to a folder of the test's own, so the list holds none from elsewhere.
  TemporaryFolder folder;
  char failure[256] = "";
  ASSERT_EQ(crash_scenario(CORVIX_FRAMEWORK_LIBRARY, folder.path().c_str(), failure, sizeof failure), 0) << failure;
}

TEST(BridgeFromCTests, AnalyticsLogEntriesCrashReportsAndTheirViewFromC) {
  TemporaryFolder settings;
  // Settings written during the scenario land in the temporary folder, and the user's own neither
  // change nor influence the result.
  ScopedEnvironmentVariable config("XDG_CONFIG_HOME", settings.path().c_str());
  char failure[256] = "";
  ASSERT_EQ(diagnostics_scenario(CORVIX_FRAMEWORK_LIBRARY, failure, sizeof failure), 0) << failure;
}

TEST(BridgeFromCTests, AComputerPickerRunFromCAnswersItsHostsText) {
  // The user, pressing OK in whatever modal window appears.
  ns::Application::shared()->setModalResponder([](const objc::Ref<ns::Window>& window) {
    // Looks only at the direct subviews of the content view and does not stop at a match, so each
    // button there titled "OK" is pressed.
    for (const auto& view : window->contentView()->subviews())
      if (const auto button = std::dynamic_pointer_cast<ns::Button>(view); button && button->title() == "OK")
        objc::send(objc::Value(button), "performClick:", objc::Value());
  });
  char failure[256] = "";
  // The picker runs its modal window inside this call, so the responder has to be in place
  // beforehand; no code of the test gets a turn until the call returns.
  const int status = computer_picker_scenario(CORVIX_FRAMEWORK_LIBRARY, failure, sizeof failure);
  // Taken away before the assertion, or the modal windows of later tests would be answered as
  // well.
  ns::Application::shared()->setModalResponder(nullptr);
  ASSERT_EQ(status, 0) << failure;
}

TEST(BridgeFromCTests, ALogViewerOverAStoreAndDelegateFromC) {
  TemporaryFolder folder;
  std::ofstream(folder / "other.log") << "x";
  char failure[256] = "";
  ASSERT_EQ(log_viewer_scenario(CORVIX_FRAMEWORK_LIBRARY, (folder / "other.log").c_str(), failure, sizeof failure), 0)
      << failure;
}

TEST(BridgeFromCTests, FileAttributesEventsAndRolesFromC) {
  TemporaryFolder folder;
  std::ofstream(folder / "file") << "x";
  // Sets the mode outright, because the one a new file gets depends on the umask of whoever runs
  // the tests.
  std::filesystem::permissions(folder / "file", std::filesystem::perms(0644));
  char failure[256] = "";
  ASSERT_EQ(file_attributes_scenario(CORVIX_FRAMEWORK_LIBRARY, (folder / "file").c_str(), failure, sizeof failure), 0)
      << failure;
}

TEST(BridgeFromCTests, AnAlertBuiltFromCIsShownAsASheetAndAnswered) {
  char failure[256] = "";
  ASSERT_EQ(alert_scenario(CORVIX_FRAMEWORK_LIBRARY, failure, sizeof failure), 0) << failure;
}

TEST(BridgeFromCTests, ATabBarFromCAsksItsDelegateBeforeRemoving) {
  char failure[256] = "";
  ASSERT_EQ(tab_bar_scenario(CORVIX_FRAMEWORK_LIBRARY, failure, sizeof failure), 0) << failure;
}

TEST(BridgeFromCTests, TheIntroPopoverSortViewDisconnectedPlaceholderAndReconnectPromptFromC) {
  char failure[256] = "";
  // Handed to C as a plain function, so that the scenario can let main-queue work happen in the
  // middle of its steps. Each call queues a block and runs the loop until that block has been
  // reached, for twenty seconds at most.
  const auto runMainQueue = [] {
    bool done = false;
    dispatch::Queue::main().async([&] { done = true; });
    ns::RunLoop::main().runUntil([&] { return done; }, std::chrono::seconds(20));
  };
  ASSERT_EQ(session_views_scenario(CORVIX_FRAMEWORK_LIBRARY, runMainQueue, failure, sizeof failure), 0) << failure;
}

TEST(BridgeFromCTests, TheSessionContainerAndThePasswordBoxWithAGeneratorFromC) {
  char failure[256] = "";
  ASSERT_EQ(password_box_scenario(CORVIX_FRAMEWORK_LIBRARY, failure, sizeof failure), 0) << failure;
}

// The user presses the dialog's button titled "[OK]".
void pressOK(const objc::Ref<ns::View>& view) {
  for (const auto& sub : view->subviews()) {
    // The brackets belong to the title: a button titled plain "OK" is not matched.
    if (const auto button = std::dynamic_pointer_cast<ns::Button>(sub); button && button->title() == "[OK]") {
      button->performClick();
      // Ends the search among these siblings only; a caller further up goes on with its next
      // subview.
      return;
    }
    pressOK(sub);
  }
}

TEST(BridgeFromCTests, TheCredentialPickerAndThePasswordPromptFromC) {
  const auto app = ns::Application::shared();
  // Unlike a search of the direct subviews, this finds the button at any depth of the window's
  // content.
  app->setModalResponder([](const objc::Ref<ns::Window>& window) { pressOK(window->contentView()); });
  char failure[256] = "";
  const int status = credential_dialogs_scenario(CORVIX_FRAMEWORK_LIBRARY, failure, sizeof failure);
  app->reset();
  ASSERT_EQ(status, 0) << failure;
}

// The button of that title anywhere in the view, or null.
objc::Ref<ns::Button> buttonTitled(const objc::Ref<ns::View>& view, const std::string& title) {
  // Depth first: a subview is tested itself, then everything inside it, before the next sibling.
  // With several buttons of the title, the first in that order is returned.
  for (const auto& sub : view->subviews()) {
    if (const auto button = std::dynamic_pointer_cast<ns::Button>(sub); button && button->title() == title) return button;
    // A null result means only that this branch has no such button, so the loop goes on.
    if (auto found = buttonTitled(sub, title)) return found;
  }
  return nullptr;
}

TEST(BridgeFromCTests, TheGalleryWithAForeignDelegateAndTheInstallSheetAnsweredFromC) {
  // Asked for before the responder is set, so a test that ends here leaves nothing behind on the
  // shared application.
  CORVIX_REQUIRE_WEB_ENGINE();
  const auto app = ns::Application::shared();
  // The user confirms an uninstall and cancels anything else.
  app->setModalResponder([](const objc::Ref<ns::Window>& window) {
    // The confirmation is looked for first, so a window that has both buttons is confirmed and not
    // cancelled.
    auto button = buttonTitled(window->contentView(), "Yes, uninstall");
    if (!button) button = buttonTitled(window->contentView(), "Cancel");
    // Pressed by selector through the bridge's message call. A window with neither button gets no
    // answer from here.
    if (button) objc::send(objc::Value(button), "performClick:", objc::Value());
  });
  char failure[256] = "";
  const int status = plugin_gallery_scenario(CORVIX_FRAMEWORK_LIBRARY, failure, sizeof failure);
  app->setModalResponder(nullptr);
  ASSERT_EQ(status, 0) << failure;
}

TEST(BridgeFromCTests, TheStrengthMetersColoursLabelsAndPasswordFieldFromC) {
  char failure[256] = "";
  ASSERT_EQ(password_strength_scenario(CORVIX_FRAMEWORK_LIBRARY, failure, sizeof failure), 0) << failure;
}

TEST(BridgeFromCTests, PlatformExceptionsComeBackToCAsValues) {
  char failure[256] = "";
  // C cannot catch a C++ exception, so one that is thrown below the bridge has to reach the
  // scenario as a value it can inspect.
  ASSERT_EQ(bridge_exceptions(CORVIX_FRAMEWORK_LIBRARY, failure, sizeof failure), 0) << failure;
}

TEST(BridgeFromCTests, TheOnePasswordBridgeIsReachableFromC) {
  FakeOnePasswordApps apps;
  const auto bundle = apps.addBundle("1Password 7.app", "<string>70600000</string>");
  FakeOnePasswordApps::addAllFrameworks(bundle);
  ASSERT_TRUE(OPKLoader::sharedLoader()->loadOnePasswordFrameworks(ns::URL::fileURLWithPath(bundle), nullptr));
  char failure[256] = "";
  // No bundle called "None.app" is added in this test, so the path names an application that is
  // not there.
  ASSERT_EQ(onepassword_scenario((apps.applications() / "None.app").c_str(), failure, sizeof failure), 0) << failure;
  const auto database = apps.applications() / "Personal.sqlite";
  FakeOnePasswordApps::write(database, R"({"queue": "dbOperationQueue"})");
  ASSERT_EQ(onepassword_queue_scenario(database.c_str(), failure, sizeof failure), 0) << failure;
}

TEST(BridgeFromCTests, WithoutOnePasswordItsDatabasesCannotBeOpenedFromC) {
  TemporaryFolder home;
  // Both folders lie inside the temporary one and are not created here, so data or state from the
  // user's own home cannot be picked up.
  const ScopedEnvironmentVariable data("XDG_DATA_HOME", (home / "data").c_str());
  const ScopedEnvironmentVariable state("XDG_STATE_HOME", (home / "state").c_str());
  char failure[256] = "";
  // The path names no existing file: this test never creates the database.
  ASSERT_EQ(onepassword_database_scenario((home / "OnePassword.sqlite").c_str(), failure, sizeof failure), 0) << failure;
}

TEST(BridgeFromCTests, APropertyPageLoadsWithBindingsWrittenOnBothSides) {
  char failure[256] = "";
  ASSERT_EQ(bindings_scenario(CORVIX_FRAMEWORK_LIBRARY, failure, sizeof failure), 0) << failure;
}

TEST(BridgeFromCTests, ValueControlsAreBoundLoadedAndSavedFromC) {
  char failure[256] = "";
  ASSERT_EQ(bindings_controls_scenario(CORVIX_FRAMEWORK_LIBRARY, failure, sizeof failure), 0) << failure;
}

TEST(BridgeFromCTests, AnOpenPanelAndTheProgressSheetAreDrivenFromC) {
  TemporaryFolder folder;
  // The responder picks this file by name, so it must exist in the folder handed to the scenario
  // before the panel appears.
  std::ofstream(folder.path() / "a.txt") << "a";
  const auto app = ns::Application::shared();
  app->setModalResponder([](const objc::Ref<ns::Window>& window) {
    const auto panel = std::dynamic_pointer_cast<ns::SavePanel>(window);
    // The tests run from left to right and stop at the first failure: the window must be a panel,
    // then accept the name, and only then is it confirmed. Any other modal window fails the
    // expectation.
    EXPECT_TRUE(panel && panel->choose({"a.txt"}) && panel->confirm());
  });
  char failure[256] = "";
  const int status = panels_scenario(CORVIX_FRAMEWORK_LIBRARY, folder.path().c_str(), failure, sizeof failure);
  // Drops the responder as well, which would otherwise fail its expectation on the next test's
  // modal window.
  app->reset();
  ASSERT_EQ(status, 0) << failure;
}

TEST(BridgeFromCTests, WebViewAdditionsAndTheirOptionsAreReachableFromC) {
  CORVIX_REQUIRE_WEB_ENGINE();
  char failure[256] = "";
  ASSERT_EQ(web_view_scenario(CORVIX_FRAMEWORK_LIBRARY, failure, sizeof failure), 0) << failure;
}

TEST(BridgeFromCTests, TheFrameworksWebViewClassesAreReachableFromC) {
  CORVIX_REQUIRE_WEB_ENGINE();
  char failure[256] = "";
  ASSERT_EQ(framework_web_view_scenario(CORVIX_FRAMEWORK_LIBRARY, failure, sizeof failure), 0) << failure;
}

TEST(BridgeFromCTests, TheHTMLEditorAndTheNotesViewerAreReachableFromC) {
  CORVIX_REQUIRE_WEB_ENGINE();
  char failure[256] = "";
  ASSERT_EQ(notes_editor_scenario(CORVIX_FRAMEWORK_LIBRARY, failure, sizeof failure), 0) << failure;
}

TEST(BridgeFromCTests, ATokenPickedThroughAForeignPickerAndAMoveSheetWithAForeignContextAreDrivenFromC) {
  char failure[256] = "";
  ASSERT_EQ(object_dialogs_scenario(CORVIX_FRAMEWORK_LIBRARY, failure, sizeof failure), 0) << failure;
}

TEST(BridgeFromCTests, TheSSHAlgorithmListEditsTheManagedProgramsObjectsAndTellsAForeignDelegate) {
  char failure[256] = "";
  ASSERT_EQ(cipher_list_scenario(CORVIX_FRAMEWORK_LIBRARY, failure, sizeof failure), 0) << failure;
}

TEST(BridgeFromCTests, AForeignTokenTreeIsPickedFromTheMenuAndThePopoverByAForeignDelegate) {
  char failure[256] = "";
  ns::Clock::shared().useVirtualTime(true);
  // Lets the scenario decide when time passes: it can act, move the clock by some seconds, then
  // look at what a delay has brought about.
  const auto advance = [](double seconds) { ns::Clock::shared().advance(seconds); };
  ASSERT_EQ(token_pickers_scenario(CORVIX_FRAMEWORK_LIBRARY, advance, failure, sizeof failure), 0) << failure;
  ns::Clock::shared().reset();
}

TEST(BridgeFromCTests, TheCustomSortDialogAndTheKeySequenceEditorWithForeignPartnersFromC) {
  const auto app = ns::Application::shared();
  app->setModalResponder([](const objc::Ref<ns::Window>& window) {
    for (const auto& view : window->contentView()->subviews())
      if (const auto button = std::dynamic_pointer_cast<ns::Button>(view); button && button->title() == "OK") button->performClick();
  });
  // C cannot look into the C++ collection of popovers, so it gets a function that counts them at
  // the moment of the call. The return type is spelled out so that the function pointer has
  // exactly that type.
  const auto shown = []() -> std::size_t { return ns::Popover::shownPopovers().size(); };
  char failure[256] = "";
  const int status = sort_and_keys_scenario(CORVIX_FRAMEWORK_LIBRARY, shown, failure, sizeof failure);
  // Popovers still open after the scenario are closed before the assertion, so that they do not
  // count as shown in a later test.
  for (const auto& popover : ns::Popover::shownPopovers()) popover->close();
  app->reset();
  ASSERT_EQ(status, 0) << failure;
}

}  // namespace
