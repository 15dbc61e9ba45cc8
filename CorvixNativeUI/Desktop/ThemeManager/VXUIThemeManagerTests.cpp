/*
 * Tests the theme manager from its selectors down to the application's appearance, the stored
 * setting, the analytics events and the listener calls. Each test gets a new manager and a
 * recording analytics service, while the application and the portal monitor are shared by the
 * process and so are put back between tests. Listener calls come through the main queue, so a test
 * has to run the main loop before it looks at what was recorded. Later tests cover the appearance,
 * popover and application additions and the numbers that stop the program.
 */
#include "CorvixNativeUI/Desktop/ThemeManager/VXUIThemeManager.h"

#include <gtest/gtest.h>

#include <thread>

#include "CorvixNativeUI/Desktop/Extensions/AppKit/AppearanceAdditions.h"
#include "CorvixNativeUI/Desktop/Extensions/AppKit/ApplicationAdditions.h"
#include "CorvixNativeUI/Desktop/Extensions/AppKit/PopoverAdditions.h"
#include "CorvixNativeUI/Networking/AppAnalytics/VXAppAnalyticsManager.h"
#include "Platform/AppKit/AppearancePortalMonitor.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Dispatch/Thread.h"
#include "Platform/Foundation/Null.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/PrivateBus.h"
#include "testsupport/RecordingAppAnalytics.h"
#include "testsupport/TemporaryFolder.h"

namespace {

using Event = RecordingAppAnalytics::Event;

// Spells the names out instead of using the manager's constants, so a changed constant fails the
// tests.
Event colorScheme(const char* value) {
  return {"Application Features", std::map<std::string, std::string>{{"Color Scheme", value}}};
}

class VXUIThemeManagerTests : public ::testing::Test {
 protected:
  // Runs before the suite's first test, so that stored themes go to a temporary folder and not to
  // the user's own configuration.
  static void SetUpTestSuite() { setenv("XDG_CONFIG_HOME", folder().path().c_str(), 1); }
  static TemporaryFolder& folder() {
    // A function static, so one folder serves the whole suite and outlives each fixture.
    static TemporaryFolder instance;
    return instance;
  }
  void SetUp() override {
    VXAppAnalyticsManager::shared()->setAnalyticsService(analytics_);
    VXAppAnalyticsManager::shared()->setIsTrackingEnabled(true);
    manager_ = VXUIThemeManager::make();
    // No desktop portal decides the system's appearance here unless a test says so.
    ns::AppearancePortalMonitor::shared().stop();
  }
  void TearDown() override {
    // Undoes the appearance a test has set, since the next test uses the same application object.
    ns::Application::shared()->reset();
    // The condition is never true and the wait is zero, so this just runs what is already queued
    // and keeps it out of the next test.
    ns::RunLoop::main().runUntil([] { return false; }, std::chrono::milliseconds(0));
  }

  // A listener of the managed program, recording each theme and whether it came on the main thread.
  objc::Ref<objc::ForeignObject> listener(std::vector<std::int32_t>& themes) {
    // Captures the vector by reference, so it must outlive the listener's last call.
    return objc::ForeignObject::make({"VXUIThemeManagerListener"},
                                     [this, &themes](objc::Selector selector, std::span<const objc::Value> args) {
                                       EXPECT_EQ(selector.name(), "uiThemeManager:didChangeEffectiveTheme:");
                                       EXPECT_EQ(args[0].object()->get(), manager_.get());
                                       EXPECT_TRUE(ns::Thread::isMainThread());
                                       // A test raises inside_ around a setter, so a listener
                                       // called from within the change fails here.
                                       EXPECT_FALSE(inside_) << "called before the change returned";
                                       themes.push_back(static_cast<std::int32_t>(args[1].int64Value()));
                                       return objc::Value();
                                     });
  }
  // Runs the loop for the whole 50 ms, because the condition is never true; this gives an unwanted
  // call time to show up.
  void drain() { ns::RunLoop::main().runUntil([] { return false; }, std::chrono::milliseconds(50)); }
  void observe(const objc::Value& keyPath, const objc::Value& object, const objc::Value& change) {
    // Calls the observing callback directly, which lets a test pass keys, objects and changes of
    // its own making.
    objc::send(objc::Value(manager_), "observeValueForKeyPath:ofObject:change:context:", keyPath, object, change,
               objc::Value());
  }

  objc::Ref<RecordingAppAnalytics> analytics_ = RecordingAppAnalytics::make();
  objc::Ref<VXUIThemeManager> manager_;
  bool inside_ = false;
};

TEST_F(VXUIThemeManagerTests, AutomaticOnADarkSystemShowsDarkAndStoresAutomatic) {
  // With a dark system, 2 still shows light, while 0 follows the system and shows 1.
  ns::Application::shared()->setSystemAppearance(ns::Appearance::darkAqua());
  const objc::Value manager(manager_);
  objc::send(manager, "setEffectiveUITheme:", 2);
  EXPECT_EQ(objc::send<std::int32_t>(manager, "effectiveUITheme"), 2);
  objc::send(manager, "setEffectiveUITheme:", 0);
  EXPECT_EQ(objc::send<std::int32_t>(manager, "effectiveUITheme"), 1);
  EXPECT_EQ(objc::send<std::int32_t>(manager, "userDefaultsUITheme"), 0);
  // Automatic is expressed as no appearance of the application's own.
  EXPECT_EQ(ns::Application::shared()->appearance(), nullptr);

  // Storing alone applies nothing; a stored value that is no theme reads as automatic and can be re-applied.
  objc::send(manager, "setUserDefaultsUITheme:", 2);
  // The stored theme is now 2, yet the application still shows dark.
  EXPECT_EQ(manager_->effectiveUITheme(), 1);
  manager_->setUserDefaultsUITheme(-1);
  EXPECT_EQ(manager_->userDefaultsUITheme(), 0);
  manager_->setEffectiveUITheme(manager_->userDefaultsUITheme());
  EXPECT_EQ(manager_->effectiveUITheme(), 1);
}

TEST_F(VXUIThemeManagerTests, ListenersAreToldOnceEachChangeOnTheMainThreadAfterItReturned) {
  std::vector<std::int32_t> first, second;
  const auto a = listener(first);
  objc::send(objc::Value(manager_), "addListener:", objc::Value(a));
  // A second addition of the same listener must not double its calls.
  objc::send(objc::Value(manager_), "addListener:", objc::Value(a));
  {
    const auto gone = listener(second);
    // The listener is released at the end of this block, so its vector must stay empty.
    objc::send(objc::Value(manager_), "addListener:", objc::Value(gone));
  }
  inside_ = true;
  manager_->setEffectiveUITheme(1);
  inside_ = false;
  // The change has returned, but its notification is still queued.
  EXPECT_TRUE(first.empty());
  EXPECT_TRUE(ns::RunLoop::main().runUntil([&] { return !first.empty(); }, std::chrono::seconds(10)));
  // The first notification has been delivered by now; were both still queued, each would read the
  // theme at delivery and the record would be 2, 2.
  manager_->setEffectiveUITheme(2);
  manager_->setEffectiveUITheme(2);  // no change of appearance: nothing
  drain();
  EXPECT_EQ(first, (std::vector<std::int32_t>{1, 2}));
  EXPECT_TRUE(second.empty());
  // Three setter calls give two events, because the repeated 2 changes no appearance and causes no
  // callback.
  EXPECT_EQ(analytics_->events(), (std::vector<Event>{colorScheme("Dark"), colorScheme("Light")}));

  objc::send(objc::Value(manager_), "removeListener:", objc::Value(a));
  manager_->setEffectiveUITheme(1);
  drain();
  EXPECT_EQ(first.size(), 2u);
}

TEST_F(VXUIThemeManagerTests, CallbacksReportUsageButOnlyARealChangeReachesListeners) {
  std::vector<std::int32_t> themes;
  const auto a = listener(themes);
  objc::send(objc::Value(manager_), "addListener:", objc::Value(a));
  ns::Application::shared()->setAppearance(ns::Appearance::darkAqua());
  // Lets the change to dark be delivered first, so that both records can be cleared before the
  // callbacks made by hand.
  drain();
  themes.clear();
  analytics_->clear();
  const objc::Value app(ns::Application::shared());
  const objc::Value current(ns::Appearance::darkAqua());

  // Four callbacks for the right key and object, but without a real change: the same appearance as
  // old value, no old value, Null as old value, and no dictionary.
  observe("effectiveAppearance", app, objc::Dictionary{{"old", current}});
  observe("effectiveAppearance", app, objc::Dictionary{});
  observe("effectiveAppearance", app, objc::Dictionary{{"old", objc::Value(ns::Null::null())}});
  observe("effectiveAppearance", app, objc::Value());
  drain();
  EXPECT_TRUE(themes.empty());
  // Each of the four still counts as usage.
  EXPECT_EQ(analytics_->events(), std::vector<Event>(4, colorScheme("Dark")));

  analytics_->clear();
  // Wrong key, no key, wrong object and no object: each is turned away before usage is reported.
  observe("appearance", app, objc::Dictionary{{"old", objc::Value(ns::Appearance::aqua())}});
  observe(objc::Value(), app, objc::Dictionary{{"old", objc::Value(ns::Appearance::aqua())}});
  observe("effectiveAppearance", objc::Value(ns::Appearance::aqua()), objc::Dictionary{{"old", current}});
  observe("effectiveAppearance", objc::Value(), objc::Dictionary{{"old", current}});
  drain();
  EXPECT_TRUE(themes.empty());
  EXPECT_TRUE(analytics_->events().empty());

  // Light before and dark now is a real change, so the listener is told 1.
  observe("effectiveAppearance", app, objc::Dictionary{{"old", objc::Value(ns::Appearance::aqua())}});
  drain();
  EXPECT_EQ(themes, std::vector<std::int32_t>{1});
}

TEST_F(VXUIThemeManagerTests, AReleasedManagerTellsNobody) {
  std::vector<std::int32_t> themes;
  const auto a = listener(themes);
  objc::send(objc::Value(manager_), "addListener:", objc::Value(a));
  manager_->setEffectiveUITheme(1);
  // The notification is already queued but holds the manager weakly, so releasing it here must
  // cancel the call.
  manager_.reset();
  drain();
  EXPECT_TRUE(themes.empty());
}

TEST_F(VXUIThemeManagerTests, ADarkDesktopWhileAutomaticTellsListenersDark) {
  PrivateBus bus;
  CORVIX_REQUIRE_PRIVATE_BUS(bus);
  FakeBusService portal(bus.address(), "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
                        "<interface name='org.freedesktop.portal.Settings'><method name='Read'>"
                        "<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='v' direction='out'/>"
                        "</method></interface>",
                        [](const std::string&, GVariant*) -> GVariant* {
                          // The portal first answers 0, so dark can come from the later signal
                          // alone. The value is wrapped in one variant inside another.
                          return g_variant_new("(v)", g_variant_new_variant(g_variant_new_uint32(0)));
                        });
  ASSERT_TRUE(portal.ready());
  std::vector<std::int32_t> themes;
  const auto a = listener(themes);
  objc::send(objc::Value(manager_), "addListener:", objc::Value(a));
  // With a fixed theme the desktop's preference would not show, so automatic is set first.
  manager_->setEffectiveUITheme(0);
  ns::AppearancePortalMonitor::shared().watch(bus.address());
  // A signal emitted before the monitor listens would be lost.
  ASSERT_TRUE(ns::RunLoop::main().runUntil([] { return ns::AppearancePortalMonitor::shared().isListening(); },
                                           std::chrono::seconds(10)));
  // Carries the desktop's color-scheme preference, where 1 asks for dark.
  portal.emit("/org/freedesktop/portal/desktop", "org.freedesktop.portal.Settings", "SettingChanged",
              g_variant_new("(ssv)", "org.freedesktop.appearance", "color-scheme", g_variant_new_uint32(1)));
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return !themes.empty(); }, std::chrono::seconds(10)));
  EXPECT_EQ(themes, std::vector<std::int32_t>{1});
  // Stops the shared monitor before the private bus it watches goes away.
  ns::AppearancePortalMonitor::shared().stop();
}

TEST_F(VXUIThemeManagerTests, AppearanceAdditionsKnowOnlyLightAndDark) {
  const ns::Appearance vibrant("NSAppearanceNameVibrantDark");
  // A name other than the two known ones counts as light, even when it belongs to a dark variant.
  EXPECT_EQ(vx_nameButOnlyAquaOrDarkAqua(vibrant), "NSAppearanceNameAqua");
  EXPECT_FALSE(vx_isDark(vibrant));
  EXPECT_TRUE(objc::send<bool>(objc::Value(ns::Appearance::darkAqua()), "vx_isDark"));
  EXPECT_EQ(objc::send<std::string>(objc::Value(ns::Appearance::darkAqua()), "vx_nameButOnlyAquaOrDarkAqua"),
            "NSAppearanceNameDarkAqua");

  const auto popover = ns::Popover::make();
  // Without an appearance of its own the popover follows the application: light here, dark after
  // the next change.
  EXPECT_FALSE(vx_hasDarkEffectiveAppearance(*popover));
  ns::Application::shared()->setAppearance(ns::Appearance::darkAqua());
  EXPECT_TRUE(objc::send<bool>(objc::Value(popover), "vx_hasDarkEffectiveAppearance"));
  // The popover's own appearance wins over the dark application.
  popover->setAppearance(ns::Appearance::aqua());
  EXPECT_FALSE(vx_hasDarkEffectiveAppearance(*popover));
}

TEST_F(VXUIThemeManagerTests, ApplicationAdditionsSetTheAppearanceAndReachTheSheetList) {
  const objc::Value app(ns::Application::shared());
  const struct {
    const char* selector;
    std::int32_t theme;
  } cases[] = {{"vx_setDarkAppearance", 1}, {"vx_setLightAppearance", 2}, {"vx_setAutomaticAppearance", 2}};
  // The automatic case expects 2 because the system's appearance is light in this test.
  for (const auto& c : cases) {
    objc::send(app, c.selector);
    EXPECT_EQ(objc::send<std::int32_t>(app, "vx_effectiveUITheme"), c.theme) << c.selector;
    EXPECT_EQ(objc::send<bool>(app, "vx_hasDarkEffectiveAppearance"), c.theme == 1) << c.selector;
  }
  objc::send(app, "vx_setUITheme:", 1);
  EXPECT_EQ(ns::Application::shared()->appearance(), ns::Appearance::darkAqua());

  const auto sheets = objc::send<objc::Ref<VXSheetManager>>(app, "vx_sheetManager");
  // The selector and the C++ function must reach the same sheet manager, or the counts below would
  // say nothing about the tracked sheets.
  EXPECT_EQ(sheets, vx_sheetManager(*ns::Application::shared()));
  // Tracking nil is accepted and leaves the count at 0.
  objc::send(app, "vx_trackSheet:", objc::Value());
  EXPECT_EQ(sheets->numberOfSheets(), 0);
  const auto sheet = ns::Window::make(ns::Rect(0, 0, 100, 100));
  objc::send(app, "vx_trackSheet:", objc::Value(sheet));
  EXPECT_EQ(objc::send(app, "vx_frontmostWindowIncludingSheets:", true).object()->get(), sheet.get());
  objc::send(app, "vx_untrackSheet:", objc::Value(sheet));
  EXPECT_EQ(sheets->numberOfSheets(), 0);
}

TEST_F(VXUIThemeManagerTests, ApplyingFromAnotherThreadTouchesTheModelOnTheMainThread) {
  bool done = false;
  std::thread worker([&] {
    manager_->setEffectiveUITheme(1);
    done = true;
  });
  // The main thread has to run its loop here before joining: work handed to it by the worker could
  // not run while it is blocked in join.
  EXPECT_TRUE(ns::RunLoop::main().runUntil([&] { return done; }, std::chrono::seconds(10)));
  worker.join();
  EXPECT_EQ(ns::Application::shared()->appearance(), ns::Appearance::darkAqua());
}

TEST(VXUIThemeManagerDeathTests, AValueThatIsNoThemeStopsTheProgram) {
  // The statement runs in a child process, so only that process stops. The expected text is a
  // regular expression, hence the escaped parentheses.
  EXPECT_DEATH(objc::send(objc::Value(ns::Application::shared()), "vx_setUITheme:", 3),
               "unexpected enum case 'VXUITheme\\(rawValue: 3\\)'");
  // Here the manager passes -1 on, and the program stops while applying it, before the number
  // could be stored.
  EXPECT_DEATH(VXUIThemeManager::make()->setEffectiveUITheme(-1), "unexpected enum case");
}

}  // namespace
