/*
 * Switches and reads light and dark for the application, and passes sheet tracking and the search
 * for the frontmost window on to the shared VXApp. The three setters meet in setAppearance; it,
 * the reads and the sheet calls do their work inside vx_syncOnMain, so it is finished when they
 * return. The selectors registered on NSApplication call the same functions.
 */
#include "CorvixNativeUI/Desktop/Extensions/AppKit/ApplicationAdditions.h"

#include <fmt/format.h>

#include "CorvixNativeUI/Alerts/Theme/VXUITheme.h"
#include "CorvixNativeUI/Core/Queues/DispatchQueueAdditions.h"
#include "CorvixNativeUI/Desktop/Extensions/AppKit/AppearanceAdditions.h"
#include "CorvixNativeUI/Intercom/App/VXApp.h"
#include "Platform/Base/Fatal.h"
#include "Platform/ObjC/Registration.h"

namespace {

using App = ns::Application;

const objc::CategoryRegistration category{{
    .className = "NSApplication",
    .instanceMethods =
        {
            {"vx_hasDarkEffectiveAppearance", [](const App& self) { return vx_hasDarkEffectiveAppearance(self); }},
            {"vx_setDarkAppearance", [](App& self) { vx_setDarkAppearance(self); }},
            {"vx_setLightAppearance", [](App& self) { vx_setLightAppearance(self); }},
            {"vx_setAutomaticAppearance", [](App& self) { vx_setAutomaticAppearance(self); }},
            {"vx_sheetManager", [](const App& self) { return vx_sheetManager(self); }},
            {"vx_trackSheet:", [](const App& self, const objc::Ref<ns::Window>& sheet) { vx_trackSheet(self, sheet); }},
            {"vx_untrackSheet:",
             [](const App& self, const objc::Ref<ns::Window>& sheet) { vx_untrackSheet(self, sheet); }},
            {"vx_frontmostWindowIncludingSheets:",
             [](const App& self, bool includingSheets) { return vx_frontmostWindowIncludingSheets(self, includingSheets); }},
            {"vx_effectiveUITheme", [](const App& self) { return vx_effectiveUITheme(self); }},
            {"vx_setUITheme:", [](App& self, std::int32_t theme) { vx_setUITheme(self, theme); }},
        },
}};

// A null appearance removes the application's own choice, so the system's applies. The block may
// capture by reference because the call waits for it.
void setAppearance(ns::Application& application, const objc::Ref<ns::Appearance>& appearance) {
  vx_syncOnMain([&] { application.setAppearance(appearance); });
}

}  // namespace

bool vx_hasDarkEffectiveAppearance(const ns::Application& application) {
  bool dark = false;
  // The effective appearance is fetched and judged inside the block, and only the resulting bool
  // leaves the main thread.
  vx_syncOnMain([&] { dark = vx_isDark(*application.effectiveAppearance()); });
  return dark;
}

void vx_setDarkAppearance(ns::Application& application) {
  setAppearance(application, ns::Appearance::named(ns::Appearance::darkAquaName));
}

void vx_setLightAppearance(ns::Application& application) {
  setAppearance(application, ns::Appearance::named(ns::Appearance::aquaName));
}

void vx_setAutomaticAppearance(ns::Application& application) { setAppearance(application, nullptr); }

std::int32_t vx_effectiveUITheme(const ns::Application& application) {
  // Reports what is shown, not what was set: an application on automatic under a dark system
  // answers 1. Passing that 1 to vx_setUITheme would pin dark and end the automatic mode.
  return rawValue(vx_hasDarkEffectiveAppearance(application) ? VXUITheme::dark : VXUITheme::light);
}

void vx_setUITheme(ns::Application& application, std::int32_t theme) {
  const auto known = makeVXUITheme(theme);
  // A number without an enum case, such as 3, has to stop here, since the switch below
  // dereferences the optional.
  if (!known) ns::fatal(fmt::format("unexpected enum case 'VXUITheme(rawValue: {})'", theme));
  switch (*known) {
    case VXUITheme::automatic: return vx_setAutomaticAppearance(application);
    case VXUITheme::dark: return vx_setDarkAppearance(application);
    case VXUITheme::light: return vx_setLightAppearance(application);
  }
}

// The argument is not used; the manager is the one of the shared VXApp. Unlike its neighbours this
// function does not move to the main thread.
const objc::Ref<VXSheetManager>& vx_sheetManager(const ns::Application&) { return VXApp::shared()->sheetManager(); }

void vx_trackSheet(const ns::Application& application, const objc::Ref<ns::Window>& sheet) {
  // The manager is looked up inside the block too, so the lookup and the change both happen on the
  // main thread.
  vx_syncOnMain([&] { vx_sheetManager(application)->track(sheet); });
}

void vx_untrackSheet(const ns::Application& application, const objc::Ref<ns::Window>& sheet) {
  vx_syncOnMain([&] { vx_sheetManager(application)->untrack(sheet); });
}

objc::Ref<ns::Window> vx_frontmostWindowIncludingSheets(const ns::Application&, bool includingSheets) {
  objc::Ref<ns::Window> window;
  vx_syncOnMain([&] { window = VXApp::shared()->frontmostWindow(includingSheets); });
  return window;
}
