/*
 * Turns a pane number into a system preferences URL and hands URLs to the workspace to open. A
 * number is first checked against the known panes, and just a number that passes gets a URL, so an
 * unknown one ends quietly before the workspace is asked. The registered class methods offer the
 * same paths to the runtime by selector.
 */
#include "CorvixNativeUI/Desktop/System/VXSystemPreferences.h"

#include "Platform/AppKit/Workspace.h"
#include "Platform/ObjC/Registration.h"

VX_CLASS(VXSystemPreferences,
         .classMethods = {
             {"urlOfPreferencePane:",
              [](std::int32_t pane) { return VXSystemPreferences::urlOfPreferencePane(pane); }},
             {"openPreferencePane:",
              [](std::int32_t pane) { VXSystemPreferences::openPreferencePane(pane); }},
             {"openPreferencePaneWithURL:",
              [](const objc::Ref<ns::URL>& url) {
                // The C++ overload takes a reference, so a nil URL has to stop here.
                if (url) VXSystemPreferences::openPreferencePane(*url);
              }},
         });

objc::Ref<ns::URL> VXSystemPreferences::urlOfPreferencePane(VXSystemPreferencePane pane) {
  static constexpr const char* security = "x-apple.systempreferences:com.apple.preference.security";
  switch (pane) {
    case VXSystemPreferencePane::security: return ns::URL::withString(security);
    case VXSystemPreferencePane::privacyAccessibility: return ns::URL::withString(std::string(security) + "?Privacy_Accessibility");
  }
  return nullptr;
}

objc::Ref<ns::URL> VXSystemPreferences::urlOfPreferencePane(std::int32_t pane) {
  // For example, 1 gives the accessibility URL, while 2 and -1 give nullopt and so null.
  const auto known = makeVXSystemPreferencePane(pane);
  return known ? urlOfPreferencePane(*known) : nullptr;
}

void VXSystemPreferences::openPreferencePane(std::int32_t pane) {
  if (const auto url = urlOfPreferencePane(pane)) openPreferencePane(*url);
}

void VXSystemPreferences::openPreferencePane(const ns::URL& url) {
  ns::Workspace::sharedWorkspace()->openURL(url);
}
