#include "CorvixNativeUI/Desktop/Extensions/AppKit/ViewAdditions.h"

#include "CorvixNativeUI/Desktop/Extensions/AppKit/AppearanceAdditions.h"
#include "Platform/Foundation/ProcessInfo.h"

namespace {

const objc::CategoryRegistration category{{
    .className = "NSView",
    .instanceMethods = {
        {"vx_hasDarkEffectiveAppearance", [](const ns::View& self) { return vx_hasDarkEffectiveAppearance(self); }},
        {"vx_activeLineColor", [](const ns::View& self) { return vx_activeLineColor(self); }},
        {"vx_inactiveLineColor", [](const ns::View& self) { return vx_inactiveLineColor(self); }},
    },
}};

const objc::Ref<ns::Color>& darkLineColor() {
  static const objc::Ref<ns::Color> color = ns::Color::makeWhite(0.34, 1);
  return color;
}

// The system version is read once, when the colour is first needed.
const objc::Ref<ns::Color>& lightLineColor() {
  static const objc::Ref<ns::Color> color =
      ns::ProcessInfo::processInfo().isOperatingSystemAtLeastVersion({11, 0, 0}) ? ns::Color::makeWhite(0.65, 1)
                                                                                  : ns::Color::gray();
  return color;
}

}  // namespace

bool vx_hasDarkEffectiveAppearance(const ns::View& view) {
  const auto appearance = view.effectiveAppearance();
  return appearance && vx_isDark(*appearance);
}

objc::Ref<ns::Color> vx_activeLineColor(const ns::View& view) {
  return vx_hasDarkEffectiveAppearance(view) ? darkLineColor() : lightLineColor();
}

objc::Ref<ns::Color> vx_inactiveLineColor(const ns::View& view) { return vx_activeLineColor(view); }
