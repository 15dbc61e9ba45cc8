/*
 * Binds a colour well to colour text in a data container. Loading parses the text and sets the
 * well, while saving formats the well's colour through hexString, which decides whether alpha is
 * written. A failed conversion in either direction comes back as the step's error and leaves the
 * target as it was.
 */
#include "CorvixNativeUI/Data/UIDataBinding/VXUIDataBindingColorWell.h"

#include <cmath>

#include "CorvixNativeUI/Core/Extensions/ColorAdditions.h"
#include "Platform/AppKit/ColorSpace.h"

namespace {

using W = VXUIDataBindingColorWell;
constexpr const char* kind = "VXUIDataBindingColorWell";

}  // namespace

VX_CLASS(VXUIDataBindingColorWell,
         .superclass = "VXUIDataBindingBase",
         .instanceMethods = {
             {"initWithColorWell:dataKeys:", &W::initWithColorWell},
             VXUIDataBindingBase::refusedInitWithView(),
             {"colorWell", &W::colorWell},
         });

objc::Ref<VXUIDataBindingColorWell> VXUIDataBindingColorWell::make(const objc::Ref<ns::ColorWell>& colorWell,
                                                                   std::vector<std::string> dataKeys) {
  auto binding = std::make_shared<VXUIDataBindingColorWell>();
  binding->initWithColorWell(colorWell, std::move(dataKeys));
  return binding;
}

void VXUIDataBindingColorWell::initWithColorWell(const objc::Ref<ns::ColorWell>& colorWell,
                                                 std::vector<std::string> dataKeys) {
  const auto well = requireView<ns::ColorWell>(colorWell, kind, "NSColorWell");
  VXUIDataBindingBase::initWithView(well, std::move(dataKeys));
  installLoadData([well, key = firstKey()](const objc::Ref<VXUIDataBinding>&, const objc::Ref<VXDataContainer>& container) {
    // The apply callback only receives the text and returns nothing to loadKey, so a parse error
    // is carried out through this local.
    ns::ErrorRef unreadable;
    const auto loaded = loadKey(key, container, [](VXDataContainer& c, const std::string& k) { return c.string(k); },
                                [&](const std::string& text) {
                                  auto color = vx_colorWithHexString(text);
                                  if (color)
                                    well->setColor(*color);
                                  else
                                    unreadable = color.error();
                                });
    // An error from reading the container comes first; otherwise the parse error is returned, or
    // null if the text was readable.
    return loaded ? loaded : unreadable;
  });
  installSaveData([well, key = firstKey()](const objc::Ref<VXUIDataBinding>&, const objc::Ref<VXDataContainer>& container) {
    return saveKey(key, container, [&](VXDataContainer& c, const std::string& k) -> ns::Result<void> {
      const auto text = hexString(*well->color());
      // Returning before setString keeps the container's old value when the colour has no text
      // form.
      if (!text) return ns::failure(text.error());
      return c.setString(*text, k);
    });
  });
  installEnabledUnlessReadOnly(well);
}

objc::Ref<ns::ColorWell> VXUIDataBindingColorWell::colorWell() const {
  return requireView<ns::ColorWell>(view(), kind, "NSColorWell");
}

ns::Result<std::string> VXUIDataBindingColorWell::hexString(const ns::Color& color) {
  // Alpha as the writer rounds it decides between the two forms.
  const auto srgb = color.usingColorSpace(ns::ColorSpace::sRGB());
  // Comparing the rounded byte avoids writing a needless "FF". Alpha 0.999 gives 254.7, rounds to
  // 255 and counts as opaque; alpha 0.996 gives 253.98, rounds to 254 and is written. If the
  // conversion yields nothing, the flag is false and the writer settles the result.
  const bool translucent = srgb && std::lround(srgb->alphaComponent() * 255) < 255;
  return vx_hexStringIncludingAlpha(color, translucent);
}
