/*
 * Runs the appearance portal monitor against a fake settings portal on a private message bus and
 * checks what reaches the shared Application. A test starts the bus, then the portal, then calls
 * watch() with the bus address; the monitor's answers arrive asynchronously, so checks turn the
 * main run loop until the expected appearance shows up. Monitor and application are process-wide,
 * so the fixture puts both back after each test.
 */
#include "Platform/AppKit/AppearancePortalMonitor.h"

#include <gtest/gtest.h>

#include "Platform/AppKit/Application.h"
#include "Platform/Dispatch/RunLoop.h"
#include "testsupport/PrivateBus.h"

namespace ns {
namespace {

// Read takes two strings and returns one variant, which is the shape the handlers below unpack as
// "(&s&s)" and answer as "(v)".
constexpr const char* settingsXML =
    "<interface name='org.freedesktop.portal.Settings'><method name='Read'><arg type='s' direction='in'/>"
    "<arg type='s' direction='in'/><arg type='v' direction='out'/></method></interface>";
constexpr const char* portalPath = "/org/freedesktop/portal/desktop";
constexpr const char* settings = "org.freedesktop.portal.Settings";

class AppearancePortalMonitorTests : public ::testing::Test {
 protected:
  void TearDown() override {
    // The monitor stops before the reset, so that it is no longer feeding the application when the
    // appearance goes back to light.
    AppearancePortalMonitor::shared().stop();
    Application::shared()->reset();
  }
  static bool systemIs(const objc::Ref<Appearance>& appearance) {
    // References compare by identity, so this waits for the very object that aqua() or darkAqua()
    // returns. Ten seconds is a ceiling for a slow machine; a match ends the wait early.
    return RunLoop::main().runUntil([&] { return Application::shared()->systemAppearance() == appearance; },
                                    std::chrono::seconds(10));
  }
  static GVariant* change(const char* space, const char* key, guint32 value) {
    // The inner variant is floating and the outer tuple takes it over, so nothing is released
    // here.
    return g_variant_new("(ssv)", space, key, g_variant_new_uint32(value));
  }
};

TEST_F(AppearancePortalMonitorTests, TheDesktopsColourSchemeIsTheSystemAppearance) {
  PrivateBus bus;
  CORVIX_REQUIRE_PRIVATE_BUS(bus);
  // The portal's Read wraps the value in a second variant.
  FakeBusService portal(bus.address(), "org.freedesktop.portal.Desktop", portalPath, settingsXML,
                        [](const std::string& method, GVariant* parameters) -> GVariant* {
                          const gchar* space = nullptr;
                          const gchar* key = nullptr;
                          // The & in the format borrows the strings from the parameters, so they
                          // need no freeing but must not outlive them.
                          g_variant_get(parameters, "(&s&s)", &space, &key);
                          if (method != "Read" || std::string(space) != "org.freedesktop.appearance" ||
                              std::string(key) != "color-scheme")
                            return nullptr;
                          return g_variant_new("(v)", g_variant_new_variant(g_variant_new_uint32(1)));
                        });
  ASSERT_TRUE(portal.ready());
  AppearancePortalMonitor::shared().watch(bus.address());
  ASSERT_TRUE(systemIs(Appearance::darkAqua()));
  EXPECT_EQ(Application::shared()->effectiveAppearance(), Appearance::darkAqua());

  // Another peer, another key and a value of the wrong type change nothing; the owner's 2 (light) does.
  FakeBusService::emitAsAnotherPeer(bus.address(), portalPath, settings, "SettingChanged",
                                    change("org.freedesktop.appearance", "color-scheme", 2));
  portal.emit(portalPath, settings, "SettingChanged", change("org.freedesktop.appearance", "accent-color", 2));
  portal.emit(portalPath, settings, "SettingChanged",
              g_variant_new("(ssv)", "org.freedesktop.appearance", "color-scheme", g_variant_new_string("light")));
  portal.emit(portalPath, settings, "SettingChanged", change("org.freedesktop.appearance", "color-scheme", 1));
  portal.emit(portalPath, settings, "SettingChanged", change("org.freedesktop.appearance", "color-scheme", 2));
  ASSERT_TRUE(systemIs(Appearance::aqua()));

  // The application's own appearance outranks the system's.
  Application::shared()->setAppearance(Appearance::darkAqua());
  EXPECT_EQ(Application::shared()->effectiveAppearance(), Appearance::darkAqua());
}

TEST_F(AppearancePortalMonitorTests, NoPortalMeansLight) {
  PrivateBus bus;
  CORVIX_REQUIRE_PRIVATE_BUS(bus);
  // Starting from dark keeps the final wait for light from succeeding before the portal has gone.
  Application::shared()->setSystemAppearance(Appearance::darkAqua());
  {
    // The inner scope destroys the portal while the bus stays up, so the monitor sees its owner
    // vanish and not a lost connection.
    FakeBusService portal(bus.address(), "org.freedesktop.portal.Desktop", portalPath, settingsXML,
                          [](const std::string&, GVariant*) -> GVariant* {
                            return g_variant_new("(v)", g_variant_new_variant(g_variant_new_uint32(1)));
                          });
    ASSERT_TRUE(portal.ready());
    AppearancePortalMonitor::shared().watch(bus.address());
    // The portal must not leave before the monitor is listening, or the test would not cover the
    // loss of a portal in use.
    ASSERT_TRUE(RunLoop::main().runUntil([] { return AppearancePortalMonitor::shared().isListening(); },
                                         std::chrono::seconds(10)));
  }
  // The portal went away.
  ASSERT_TRUE(systemIs(Appearance::aqua()));
  EXPECT_FALSE(AppearancePortalMonitor::shared().isListening());
}

}  // namespace
}  // namespace ns
