#pragma once

#include "Platform/ObjC/Object.h"

namespace ns {

// A colour (NSColor) in RGB with alpha, components from 0 to 1.
class Color final : public objc::Object {
 public:
  static objc::Ref<Color> make(double red, double green, double blue, double alpha);

  OBJC_OBJECT
  bool isEqual(const objc::Value& other) const override;
  std::uint64_t hash() const override;

  double redComponent() const { return red_; }
  double greenComponent() const { return green_; }
  double blueComponent() const { return blue_; }
  double alphaComponent() const { return alpha_; }

 private:
  double red_ = 0, green_ = 0, blue_ = 0, alpha_ = 1;
};

}  // namespace ns
