#pragma once

#include <cstdint>
#include <string>

#include "Platform/ObjC/Object.h"

namespace ns {

// A colour space (NSColorSpace): RGB on the sRGB transfer curve or grey on gamma 2.2, each in a
// plain form and an extended one whose components may lie outside 0…1; and the calibrated
// (generic) RGB space on gamma 1.8. All RGB spaces share the sRGB primaries here.
class ColorSpace final : public objc::Object {
 public:
  enum class Model : std::int64_t { gray = 0, rgb = 1 };

  // A gamma of 0 is the model's own curve: sRGB's for RGB, 2.2 for grey.
  ColorSpace(std::string name, Model model, bool extended, double gamma = 0)
      : name_(std::move(name)), model_(model), extended_(extended), gamma_(gamma) {}
  OBJC_OBJECT

  static const objc::Ref<ColorSpace>& sRGB();
  static const objc::Ref<ColorSpace>& extendedSRGB();
  static const objc::Ref<ColorSpace>& genericGamma22Gray();
  static const objc::Ref<ColorSpace>& extendedGenericGamma22Gray();
  // The space of calibrated RGB colours (NSCalibratedRGBColorSpace).
  static const objc::Ref<ColorSpace>& genericRGB();

  const std::string& localizedName() const { return name_; }
  Model colorSpaceModel() const { return model_; }
  std::int64_t numberOfColorComponents() const { return model_ == Model::rgb ? 3 : 1; }
  bool isExtended() const { return extended_; }
  std::string description() const override { return name_; }

  // A component of this space to linear light and back, sign kept for values below 0.
  double toLinear(double component) const;
  double fromLinear(double linear) const;
  // Whether components carry over unchanged between the two spaces.
  bool sharesCurveWith(const ColorSpace& other) const { return model_ == other.model_ && gamma_ == other.gamma_; }

 private:
  std::string name_;
  Model model_;
  bool extended_;
  double gamma_;
};

}  // namespace ns
