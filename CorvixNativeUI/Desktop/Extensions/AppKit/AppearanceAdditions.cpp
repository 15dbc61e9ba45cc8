/*
 * Reduces an appearance to the light or the dark name and offers both questions as selectors on
 * NSAppearance. vx_isDark compares the reduced name, so the two answers cannot disagree.
 */
#include "CorvixNativeUI/Desktop/Extensions/AppKit/AppearanceAdditions.h"

#include "Platform/ObjC/Registration.h"

namespace {

const objc::CategoryRegistration category{{
    .className = "NSAppearance",
    .instanceMethods =
        {
            {"vx_nameButOnlyAquaOrDarkAqua",
             [](const ns::Appearance& self) { return vx_nameButOnlyAquaOrDarkAqua(self); }},
            {"vx_isDark", [](const ns::Appearance& self) { return vx_isDark(self); }},
        },
}};

}  // namespace

std::string vx_nameButOnlyAquaOrDarkAqua(const ns::Appearance& appearance) {
  // bestMatch may find neither name; the light name then stands in, and vx_isDark answers false.
  return appearance.bestMatch({ns::Appearance::aquaName, ns::Appearance::darkAquaName})
      .value_or(ns::Appearance::aquaName);
}

bool vx_isDark(const ns::Appearance& appearance) {
  return vx_nameButOnlyAquaOrDarkAqua(appearance) == ns::Appearance::darkAquaName;
}
