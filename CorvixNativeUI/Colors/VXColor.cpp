/*
 * Implements a named colour and registers its selectors. It is built either from a name and a
 * colour object or from a palette entry's strings, where a bad name or main colour ends the build
 * and a bad variant is merely left null. That null is what the look-ups test before they fall back
 * to another colour. The palette link is weak, so the full name is worked out at each call instead
 * of being stored.
 */
#include "CorvixNativeUI/Colors/VXColor.h"

#include "CorvixNativeUI/Colors/ColorArguments.h"
#include "CorvixNativeUI/Colors/VXColorErrors.h"
#include "CorvixNativeUI/Colors/VXColorPalette.h"
#include "CorvixNativeUI/Core/Extensions/ColorAdditions.h"
#include "CorvixNativeUI/Desktop/Extensions/AppKit/AppearanceAdditions.h"
#include "Platform/ObjC/Registration.h"

namespace {

using ColorRef = objc::Ref<ns::Color>;

// The colour of a present, non-empty hexadecimal text; nothing otherwise.
ColorRef hexColor(const VXColor::Properties& properties, std::string_view key) {
  const auto it = properties.find(key);
  if (it == properties.end() || it->second.empty()) return nullptr;
  auto color = vx_colorWithHexString(it->second);
  // Text that cannot be read gives the same null as a missing key, so callers cannot tell the two
  // apart.
  return color ? *color : nullptr;
}

}  // namespace

VX_CLASS(VXColor,
         .instanceMethods = {
             objc::unavailableInit(),
             {"initWithName:color:",
              [](VXColor& self, const objc::Value& name, const objc::Value& color) {
                constexpr const char* selector = "-[VXColor initWithName:color:]";
                // Unpacked in its own statement because C++ does not fix the order in which
                // arguments are evaluated; when both are wrong, the exception names the name.
                auto text = colorarguments::requiredString(name, selector, "name");
                self.initWithName(std::move(text), colorarguments::requiredObject<ns::Color>(color, selector, "color"));
              }},
             {"name", &VXColor::name},
             {"color", &VXColor::color},
             {"fullName", &VXColor::fullName},
             {"colorPalette", &VXColor::colorPalette},
             {"setColorPalette:", &VXColor::setColorPalette},
             {"lightColor", &VXColor::lightColor},
             {"setLightColor:", &VXColor::setLightColor},
             {"darkColor", &VXColor::darkColor},
             {"setDarkColor:", &VXColor::setDarkColor},
             {"terminalMapping", &VXColor::terminalMapping},
             {"setTerminalMapping:", &VXColor::setTerminalMapping},
             {"colorForContext:", &VXColor::colorForContext},
             {"colorForAppearance:",
              [](const VXColor& self, const objc::Ref<ns::Appearance>& appearance) {
                return self.colorForAppearance(appearance.get());
              }},
             {"containsColor:",
              [](const VXColor& self, const objc::Ref<ns::Color>& color) { return self.containsColor(color.get()); }},
         });

objc::Ref<VXColor> VXColor::make(std::string name, objc::Ref<ns::Color> color) {
  auto made = std::make_shared<VXColor>();
  made->initWithName(std::move(name), std::move(color));
  return made;
}

ns::Result<objc::Ref<VXColor>> VXColor::make(const Properties& properties) {
  const auto name = properties.find("name");
  if (name == properties.end() || name->second.empty()) return ns::failure(VXColorErrors::invalidJSONNameError());
  auto main = hexColor(properties, "color");
  if (!main) return ns::failure(VXColorErrors::invalidJSONColorError());
  auto made = make(name->second, std::move(main));
  // Written straight to the fields, since null is a valid result here and means the variant is
  // unset.
  made->lightColor_ = hexColor(properties, "lightColor");
  made->darkColor_ = hexColor(properties, "darkColor");
  if (const auto mapping = properties.find("terminalMapping"); mapping != properties.end() && !mapping->second.empty())
    made->terminalMapping_ = mapping->second;
  return made;
}

void VXColor::initWithName(std::string name, objc::Ref<ns::Color> color) {
  name_ = std::move(name);
  color_ = std::move(color);
}

std::string VXColor::fullName() const {
  // The lock gives null once the palette is gone or was never set; "Red" then reads ".Red" instead
  // of "Basic.Red".
  const auto palette = colorPalette();
  return (palette ? palette->name() : std::string()) + "." + name_;
}

// The result refers to a field of this object, so copy it if it must outlive the object or a later
// setter call.
const objc::Ref<ns::Color>& VXColor::colorForContext(std::uint64_t context) const {
  // An unknown value such as 7 gives an empty optional, which equals neither enumerator and so
  // reaches the main colour.
  const auto known = VXColorContextFromRawValue(context);
  if (known == VXColorContext::dark) return darkColor_ ? darkColor_ : color_;
  if (known == VXColorContext::light) return lightColor_ ? lightColor_ : color_;
  return color_;
}

const objc::Ref<ns::Color>& VXColor::colorForAppearance(const ns::Appearance* appearance) const {
  // Without a dark variant, a dark appearance falls through to the light variant, whereas
  // colorForContext goes from dark straight to the main colour.
  if (appearance && vx_isDark(*appearance) && darkColor_) return darkColor_;
  return lightColor_ ? lightColor_ : color_;
}

bool VXColor::containsColor(const ns::Color* color) const {
  if (!color) return false;
  // Walks pointers to the three fields to avoid copying references; variants that are not set are
  // skipped.
  for (const auto* candidate : {&color_, &darkColor_, &lightColor_})
    if (*candidate && color->isEqual(objc::Value(*candidate))) return true;
  return false;
}
