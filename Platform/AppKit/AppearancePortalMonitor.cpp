/*
 * Turns the settings portal's colour scheme into the application's system appearance. A
 * BusNameWatcher calls the handlers set up in watch(): the value is read once when the portal
 * appears, then followed through signals, and dropped for light when the portal vanishes. Every
 * result goes through apply() to the main queue. The mutex guards the watcher pointer, while the
 * listening flag is atomic and read without it.
 */
#include "Platform/AppKit/AppearancePortalMonitor.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/BusNameWatcher.h"
#include "Platform/Dispatch/Queue.h"

namespace ns {
namespace {

constexpr const char* portalName = "org.freedesktop.portal.Desktop";
constexpr const char* portalPath = "/org/freedesktop/portal/desktop";
constexpr const char* settingsInterface = "org.freedesktop.portal.Settings";
constexpr const char* appearanceNamespace = "org.freedesktop.appearance";
constexpr const char* colorSchemeKey = "color-scheme";
constexpr guint32 preferDark = 1;

// The portal's value, wrapped in one or more variants; false for anything but the number 1.
bool isDark(GVariant* value) {
  // Takes a reference of its own, so the loop can release each layer alike and the caller's value
  // stays valid.
  GVariant* current = g_variant_ref(value);
  // At most four wrappers are removed; a value still wrapped after that fails the type check below
  // and counts as light.
  for (int depth = 0; depth < 4 && g_variant_is_of_type(current, G_VARIANT_TYPE_VARIANT); ++depth) {
    GVariant* inner = g_variant_get_variant(current);
    g_variant_unref(current);
    current = inner;
  }
  const bool dark = g_variant_is_of_type(current, G_VARIANT_TYPE_UINT32) && g_variant_get_uint32(current) == preferDark;
  g_variant_unref(current);
  return dark;
}

void apply(bool dark) {
  // Queued rather than called directly, so the handler does not wait for the main thread.
  dispatch::Queue::main().async(
      [dark] { Application::shared()->setSystemAppearance(dark ? Appearance::darkAqua() : Appearance::aqua()); });
}

}  // namespace

AppearancePortalMonitor& AppearancePortalMonitor::shared() {
  static AppearancePortalMonitor monitor;
  return monitor;
}

void AppearancePortalMonitor::start() {
  {
    std::lock_guard lock(mutex_);
    // The lock must end before watch() is called, because watch() calls stop(), which takes the
    // same non-recursive mutex.
    if (watcher_) return;
  }
  watch(BusNameWatcher::sessionBusAddress());
}

void AppearancePortalMonitor::stop() {
  std::unique_ptr<BusNameWatcher> old;
  {
    std::lock_guard lock(mutex_);
    old = std::move(watcher_);
  }
  // The watcher is destroyed outside the lock, and the flag is cleared afterwards so that a value
  // set by its handlers before then does not remain.
  old.reset();
  listening_ = false;
}

void AppearancePortalMonitor::watch(const std::string& address) {
  stop();
  BusNameWatcher::Handlers handlers;
  handlers.appeared = [this](BusNameWatcher& watcher) {
    // Subscribing before reading means a change between the two steps is still delivered.
    watcher.subscribe(settingsInterface, "SettingChanged", portalPath);
    GVariant* reply = watcher.call(portalPath, settingsInterface, "Read",
                                   g_variant_new("(ss)", appearanceNamespace, colorSchemeKey), G_VARIANT_TYPE("(v)"));
    // Without a reply the appearance is light, but later signals are still followed.
    bool dark = false;
    if (reply) {
      GVariant* value = g_variant_get_child_value(reply, 0);
      dark = isDark(value);
      g_variant_unref(value);
      g_variant_unref(reply);
    }
    apply(dark);
    listening_ = true;
  };
  handlers.vanished = [this](BusNameWatcher&) {
    listening_ = false;
    apply(false);
  };
  handlers.signal = [](BusNameWatcher&, const char*, const char* interface, const char* member, GVariant* parameters) {
    // The type is checked first because unpacking below requires exactly this signature.
    if (std::string_view(interface) != settingsInterface || std::string_view(member) != "SettingChanged" ||
        !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ssv)")))
      return;
    const gchar* space = nullptr;
    const gchar* key = nullptr;
    GVariant* value = nullptr;
    // The two strings are borrowed from the parameters and must not be freed; the value is a new
    // reference, released below.
    g_variant_get(parameters, "(&s&sv)", &space, &key, &value);
    if (std::string_view(space) == appearanceNamespace && std::string_view(key) == colorSchemeKey) apply(isDark(value));
    g_variant_unref(value);
  };
  auto watcher = std::make_unique<BusNameWatcher>(address, portalName, std::move(handlers));
  std::lock_guard lock(mutex_);
  watcher_ = std::move(watcher);
}

}  // namespace ns
