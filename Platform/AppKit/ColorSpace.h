#pragma once

#include <cstdint>
#include <string>

#include "Platform/ObjC/Object.h"

namespace ns {

// A colour space (NSColorSpace): RGB on the sRGB transfer curve or grey on gamma 2.2, each in a
// plain form and an extended one whose components may lie outside 0…1.
class ColorSpace final : public objc::Object {
 public:
  enum class Model : std::int64_t { gray = 0, rgb = 1 };

  ColorSpace(std::string name, Model model, bool extended) : name_(std::move(name)), model_(model), extended_(extended) {}
  OBJC_OBJECT

  static const objc::Ref<ColorSpace>& sRGB();
  // The calibrated RGB space; the model gives it the sRGB curve.
  static const objc::Ref<ColorSpace>& genericRGB();
  static const objc::Ref<ColorSpace>& extendedSRGB();
  static const objc::Ref<ColorSpace>& genericGamma22Gray();
  static const objc::Ref<ColorSpace>& extendedGenericGamma22Gray();

  const std::string& localizedName() const { return name_; }
  Model colorSpaceModel() const { return model_; }
  std::int64_t numberOfColorComponents() const { return model_ == Model::rgb ? 3 : 1; }
  bool isExtended() const { return extended_; }
  std::string description() const override { return name_; }

  // A component of this space to linear light and back, sign kept for values below 0.
  double toLinear(double component) const;
  double fromLinear(double linear) const;

 private:
  std::string name_;
  Model model_;
  bool extended_;
};

}  // namespace ns
