/*
 * Checks which window is chosen when several sources could supply one, what happens when none can,
 * and that one shared object serves all threads. Window tests work on an application object of
 * their own, while the window order and key window belong to the process-wide application. The
 * last two tests cover the guard that ends modal sessions nobody answers.
 */
#include "CorvixNativeUI/Intercom/App/VXApp.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <thread>

#include "Platform/ObjC/Send.h"
#include "testsupport/RecordingLogger.h"
#include "testsupport/UserDriver.h"

namespace {

using ns::Window;

// A new fixture is built for each test, so no tracked sheet, logger or controller carries over.
// The driver is declared first and so is destroyed after the other members.
class VXAppTests : public testing::Test {
 protected:
  objc::Ref<Window> window(bool visible = true) {
    auto w = Window::make({0, 0, 400, 300});
    if (visible) w->orderFront();
    return w;
  }

  UserDriver user;
  objc::Ref<VXApp> app = VXApp::make();
  objc::Ref<RecordingLogger> logger = RecordingLogger::make();
};

// Sources are added from the lowest rank to the highest, so each new one has to beat those already
// present.
TEST_F(VXAppTests, SourcesAreTriedInOrderAndTheFirstWins) {
  app->setLogger(logger);
  const auto controllerWindow = window(false);
  app->setMainWindowController(ns::WindowController::make(controllerWindow));
  EXPECT_EQ(app->frontmostWindow(false), controllerWindow) << "the main window controller comes last";

  const auto hiddenFront = window(false);
  const auto visibleBack = window();
  hiddenFront->orderFront();
  hiddenFront->orderOut();
  // Makes sure the hidden window really heads the list; otherwise the next check would pass
  // without anything being skipped.
  ASSERT_EQ(ns::Application::shared()->orderedWindows().front(), hiddenFront);
  EXPECT_EQ(app->frontmostWindow(false), visibleBack) << "an invisible window earlier in the order is skipped";

  const auto key = window();
  // Ordered in front of the key window, so that key cannot win merely by being frontmost.
  const auto other = window();
  key->makeKeyWindow();
  EXPECT_EQ(app->frontmostWindow(false), key) << "the key window wins over the front window";

  const auto tracked = window();
  app->sheetManager()->track(tracked);
  EXPECT_EQ(app->frontmostWindow(false), tracked) << "a tracked sheet wins over another key window";
  EXPECT_TRUE(logger->entries().empty());
}

TEST_F(VXAppTests, IncludingSheetsLooksOneLevelIntoTheChosenWindow) {
  const auto key = window();
  key->makeKeyWindow();
  const auto sheet = Window::make({0, 0, 200, 100});
  const auto sheetOfSheet = Window::make({0, 0, 100, 50});
  key->beginSheet(sheet, nullptr);
  // Starting a sheet may move the key status, so it is put back on the parent, from which the
  // search has to start.
  key->makeKeyWindow();
  EXPECT_EQ(app->frontmostWindow(true), sheet);
  EXPECT_EQ(app->frontmostWindow(false), key);

  sheet->beginSheet(sheetOfSheet, nullptr);
  key->makeKeyWindow();
  EXPECT_EQ(app->frontmostWindow(true), sheet) << "only one level deep";
  app->sheetManager()->track(sheet);
  EXPECT_EQ(app->frontmostWindow(true), sheetOfSheet) << "a tracked sheet's own sheet takes its place";
}

// The first search runs without a logger and must get by without one. The single entry expected at
// the end comes from the second search alone.
TEST_F(VXAppTests, NothingFoundIsLoggedOnceAndOnlyWithALogger) {
  window(false);
  app->setMainWindowController(ns::WindowController::make());
  EXPECT_EQ(app->frontmostWindow(true), nullptr) << "a controller without a window counts as none";
  app->setLogger(logger);
  EXPECT_EQ(objc::send(objc::Value(app), "frontmostWindowIncludingSheets:", false).isNil(), true);
  EXPECT_EQ(logger->entries(),
            (std::vector<RecordingLogger::Entry>{
                {"frontmostWindowIncludingSheets: No Window found", VXLogLevel::verbose, "Application", ""}}));
}

TEST_F(VXAppTests, SharedIsOneInstanceWithAFixedSheetListAndSettableProperties) {
  const VXApp* seen[4] = {};
  std::vector<std::thread> threads;
  // Each thread writes a slot of its own, and the slots are read only after the joins, so they
  // need no lock.
  for (auto& slot : seen) threads.emplace_back([&slot] { slot = VXApp::shared().get(); });
  for (auto& t : threads) t.join();
  for (const auto* s : seen) EXPECT_EQ(s, VXApp::shared().get());

  const auto viaRuntime = objc::send(objc::Value(objc::getClass("VXApp")), "shared");
  EXPECT_TRUE(identical(viaRuntime, objc::Value(VXApp::shared())));
  const auto fresh = objc::send(objc::Value(objc::getClass("VXApp")), "init");
  EXPECT_FALSE(identical(fresh, viaRuntime));
  const auto sheets = objc::send(fresh, "sheetManager");
  EXPECT_TRUE(identical(objc::send(fresh, "sheetManager"), sheets));
  EXPECT_TRUE(objc::send(fresh, "logger").isNil());
  objc::send(fresh, "setLogger:", logger);
  EXPECT_TRUE(identical(objc::send(fresh, "logger"), objc::Value(logger)));
  // Nil is a valid logger here and clears the property, whereas VXAppIntercom refuses it.
  objc::send(fresh, "setLogger:", objc::Value());
  EXPECT_TRUE(objc::send(fresh, "logger").isNil());
  const auto controller = ns::WindowController::make();
  objc::send(fresh, "setMainWindowController:", controller);
  EXPECT_TRUE(identical(objc::send(fresh, "mainWindowController"), objc::Value(controller)));
}

TEST(UserDriverTests, EveryTestStartsWithUnansweredModalSessionsGuarded) {
  EXPECT_EQ(ns::Application::shared()->unansweredModalTimeout(), std::optional<double>(2.0));
}

TEST(UserDriverTests, AnUnansweredModalSessionFailsTheTestInsteadOfHanging) {
  // A limit of 0.05 instead of the usual 2.0 keeps the deliberate wait short.
  const UserDriver user(0.05);
  const auto window = Window::make({0, 0, 100, 100});
  window->setTitle("Nobody answers");
  std::int64_t response = 0;
  // Catches the failure the guard reports, so this test passes only if exactly that failure
  // occurs.
  EXPECT_NONFATAL_FAILURE(response = ns::Application::shared()->runModalForWindow(window),
                          "\"Nobody answers\" was not stopped");
  EXPECT_EQ(response, ns::ModalResponse::abort);
}

}  // namespace
