#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "CorvixNativeUI/Colors/VXColorContext.h"
#include "Platform/AppKit/Appearance.h"
#include "Platform/AppKit/Color.h"
#include "Platform/ObjC/Error.h"

class VXColorPalette;

// One named colour of a palette: a main colour, optional light and dark variants and a terminal
// mapping the managed program keeps. Its full name is its palette's name, ".", and its own name.
class VXColor final : public objc::Object {
 public:
  using Properties = std::map<std::string, std::string, std::less<>>;

  VXColor() = default;
  static objc::Ref<VXColor> make(std::string name, objc::Ref<ns::Color> color);
  // One entry of a palette's "colors": "name" and a hexadecimal "color" are required, the variants
  // are taken when they read, "terminalMapping" when not empty.
  static ns::Result<objc::Ref<VXColor>> make(const Properties& properties);
  OBJC_OBJECT

  void initWithName(std::string name, objc::Ref<ns::Color> color);

  const std::string& name() const { return name_; }
  const objc::Ref<ns::Color>& color() const { return color_; }
  std::string fullName() const;
  objc::Ref<VXColorPalette> colorPalette() const { return colorPalette_.lock(); }
  void setColorPalette(const objc::Ref<VXColorPalette>& palette) { colorPalette_ = palette; }
  const objc::Ref<ns::Color>& lightColor() const { return lightColor_; }
  void setLightColor(objc::Ref<ns::Color> color) { lightColor_ = std::move(color); }
  const objc::Ref<ns::Color>& darkColor() const { return darkColor_; }
  void setDarkColor(objc::Ref<ns::Color> color) { darkColor_ = std::move(color); }
  const std::optional<std::string>& terminalMapping() const { return terminalMapping_; }
  void setTerminalMapping(std::optional<std::string> mapping) { terminalMapping_ = std::move(mapping); }

  // The dark or light variant when set, else the main colour; the main colour for any other value.
  const objc::Ref<ns::Color>& colorForContext(std::uint64_t context) const;
  // The dark variant under a dark appearance when set, else the light variant, else the main colour.
  const objc::Ref<ns::Color>& colorForAppearance(const ns::Appearance* appearance) const;
  // Whether the colour equals the main colour or a variant, exactly.
  bool containsColor(const ns::Color* color) const;

 private:
  std::string name_;
  objc::Ref<ns::Color> color_;
  objc::Weak<VXColorPalette> colorPalette_;
  objc::Ref<ns::Color> lightColor_;
  objc::Ref<ns::Color> darkColor_;
  std::optional<std::string> terminalMapping_;
};
