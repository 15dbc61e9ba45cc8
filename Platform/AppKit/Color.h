#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "Platform/AppKit/ColorSpace.h"
#include "Platform/AppKit/Image.h"

namespace ns {

// A colour (NSColor): components in a colour space, a named colour of a catalog, or a pattern
// image. The system's catalog colours are dynamic: a light and a dark variant, resolved against
// the current drawing appearance whenever they are read or converted.
class Color final : public objc::Object {
 public:
  enum class Type : std::int64_t { componentBased = 0, pattern = 1, catalog = 2 };
  // How the system changes a colour for a control's state, with the platform's raw values.
  enum class SystemEffect : std::int64_t { none = 0, pressed = 1, deepPressed = 2, disabled = 3, rollover = 4 };
  static constexpr const char* systemCatalog = "System";

  Color() = default;
  OBJC_OBJECT

  // Extended sRGB, components kept as given.
  static objc::Ref<Color> make(double red, double green, double blue, double alpha);
  static objc::Ref<Color> makeSRGB(double red, double green, double blue, double alpha);
  static objc::Ref<Color> makeCalibrated(double red, double green, double blue, double alpha);
  // Extended grey on gamma 2.2.
  static objc::Ref<Color> makeWhite(double white, double alpha);
  static objc::Ref<Color> makeGenericGamma22White(double white, double alpha);
  // Components of the space's model followed by alpha.
  static objc::Ref<Color> make(const objc::Ref<ColorSpace>& space, const std::vector<double>& components);
  static objc::Ref<Color> makePattern(const objc::Ref<Image>& image);
  // A colour of a catalog; of the system catalog only its known names, nothing otherwise.
  static objc::Ref<Color> catalogColor(std::string_view catalog, std::string_view name);

  // Fixed colours.
  static const objc::Ref<Color>& black();
  static const objc::Ref<Color>& white();
  static const objc::Ref<Color>& red();
  static const objc::Ref<Color>& gray();
  static const objc::Ref<Color>& lightGray();
  static const objc::Ref<Color>& darkGray();
  static const objc::Ref<Color>& clear();
  // The shared dynamic system colour of that name ("controlTextColor"…), or nothing.
  static objc::Ref<Color> system(std::string_view name);
  // The names of the system catalog's colours, in the catalog's order.
  static std::vector<std::string> systemColorNames();

  Type type() const { return type_; }
  // The space of a component colour; raises for catalog and pattern colours.
  objc::Ref<ColorSpace> colorSpace() const;
  // Components raise unless the colour's space has them, as on the platform.
  double redComponent() const { return rgbComponent(0, "redComponent"); }
  double greenComponent() const { return rgbComponent(1, "greenComponent"); }
  double blueComponent() const { return rgbComponent(2, "blueComponent"); }
  double whiteComponent() const;
  double alphaComponent() const;
  const std::string& catalogNameComponent() const;
  const std::string& colorNameComponent() const;
  objc::Ref<Image> patternImage() const;

  // The colour in the space, nothing when it has no form there (a pattern).
  objc::Ref<Color> usingColorSpace(const objc::Ref<ColorSpace>& space) const;
  // A dynamic colour's variant for the current drawing appearance; any other colour itself.
  objc::Ref<Color> resolved() const;
  objc::Ref<Color> withAlphaComponent(double alpha) const;
  // The same colour marked with the system effect; drawing records the mark.
  objc::Ref<Color> withSystemEffect(SystemEffect effect) const;
  SystemEffect systemEffect() const { return effect_; }
  // Makes this the colour the current drawing fills and strokes paths with (set), or one of them.
  void set() const;
  void setFill() const;
  void setStroke() const;

  bool isEqual(const objc::Value& other) const override;
  std::uint64_t hash() const override;
  std::string description() const override;

 private:
  double rgbComponent(std::size_t index, const char* selector) const;
  [[noreturn]] void invalid(const char* selector) const;

  Type type_ = Type::componentBased;
  objc::Ref<ColorSpace> space_ = ColorSpace::extendedSRGB();
  std::array<double, 4> components_{0, 0, 0, 1};  // RGB then alpha, or grey then alpha
  std::string catalog_;
  std::string name_;
  objc::Ref<Color> light_;
  objc::Ref<Color> dark_;
  objc::Ref<Image> pattern_;
  SystemEffect effect_ = SystemEffect::none;
};

}  // namespace ns
