#include "Platform/AppKit/Color.h"

#include <algorithm>
#include <functional>

#include "Platform/ObjC/Registration.h"

namespace ns {

OBJC_CLASS(Color, "NSColor",
         .instanceMethods = {
              {"redComponent", &Color::redComponent},
              {"greenComponent", &Color::greenComponent},
              {"blueComponent", &Color::blueComponent},
              {"alphaComponent", &Color::alphaComponent},
          },
         .classMethods = {{"colorWithRed:green:blue:alpha:", &Color::make}});

objc::Ref<Color> Color::make(double red, double green, double blue, double alpha) {
  auto color = std::make_shared<Color>();
  color->red_ = std::clamp(red, 0.0, 1.0);
  color->green_ = std::clamp(green, 0.0, 1.0);
  color->blue_ = std::clamp(blue, 0.0, 1.0);
  color->alpha_ = std::clamp(alpha, 0.0, 1.0);
  return color;
}

bool Color::isEqual(const objc::Value& other) const {
  const objc::Id* object = other.object();
  const auto* color = object ? dynamic_cast<const Color*>(object->get()) : nullptr;
  return color && color->red_ == red_ && color->green_ == green_ && color->blue_ == blue_ && color->alpha_ == alpha_;
}

std::uint64_t Color::hash() const {
  const std::hash<double> h;
  return h(red_) ^ (h(green_) << 1) ^ (h(blue_) << 2) ^ (h(alpha_) << 3);
}

}  // namespace ns
