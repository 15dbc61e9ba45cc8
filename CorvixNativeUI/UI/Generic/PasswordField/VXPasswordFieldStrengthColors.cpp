/*
 * Holds the five colours of the strength meter and registers them with the Objective-C runtime
 * layer, so that a palette can be created and asked by selector as well as from C++. Every path
 * that fills a palette goes through initWithColors, which checks its arguments before it stores
 * them. A lookup by level first normalises the level and then returns a reference to the stored
 * colour.
 */
#include "CorvixNativeUI/UI/Generic/PasswordField/VXPasswordFieldStrengthColors.h"

#include "CorvixNativeUI/UI/Generic/PasswordField/PasswordStrengthValue.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

using ColorRef = objc::Ref<ns::Color>;

namespace {

using C = VXPasswordFieldStrengthColors;

std::vector<objc::MethodDef> colorsMethods() {
  // The colorForStrength: entry takes an untyped value because a sender may pass something that is
  // no strength; it is turned into a valid level before the typed lookup.
  return {
      objc::unavailableInit(),
      {"initWithVeryWeakColor:weakColor:soSoColor:fairColor:greatColor:", &C::initWithColors},
      {"veryWeakColor", &C::veryWeakColor},
      {"weakColor", &C::weakColor},
      {"soSoColor", &C::soSoColor},
      {"fairColor", &C::fairColor},
      {"greatColor", &C::greatColor},
      {"colorForStrength:",
       [](const C& c, const objc::Value& strength) { return c.colorForStrength(passwordStrengthOrVeryWeak(strength)); }},
  };
}

// Scales channels from 0–255 to 0–1, so 54 becomes 54 / 255.0, about 0.212. The divisor must stay
// a double: integer division would turn every channel below 255 into 0.
ColorRef eightBit(int red, int green, int blue) {
  return ns::Color::makeCalibrated(red / 255.0, green / 255.0, blue / 255.0, 1.0);
}

}  // namespace

VX_CLASS(VXPasswordFieldStrengthColors, .instanceMethods = colorsMethods(),
         .classMethods = {{"default", &VXPasswordFieldStrengthColors::defaultColors}});

objc::Ref<VXPasswordFieldStrengthColors> VXPasswordFieldStrengthColors::make(ColorRef veryWeak, ColorRef weak,
                                                                             ColorRef soSo, ColorRef fair,
                                                                             ColorRef great) {
  auto colors = std::make_shared<VXPasswordFieldStrengthColors>();
  // Until this call the new object holds five null references; if it throws, the object is
  // released and the caller gets none.
  colors->initWithColors(std::move(veryWeak), std::move(weak), std::move(soSo), std::move(fair), std::move(great));
  return colors;
}

void VXPasswordFieldStrengthColors::initWithColors(ColorRef veryWeak, ColorRef weak, ColorRef soSo, ColorRef fair,
                                                   ColorRef great) {
  // All five are tested before the first assignment, so a refused call changes no field.
  if (!veryWeak || !weak || !soSo || !fair || !great)
    throw ns::Exception("NSInvalidArgumentException",
                        "-[VXPasswordFieldStrengthColors initWithVeryWeakColor:weakColor:soSoColor:fairColor:"
                        "greatColor:]: every colour must be given");
  veryWeak_ = std::move(veryWeak);
  weak_ = std::move(weak);
  soSo_ = std::move(soSo);
  fair_ = std::move(fair);
  great_ = std::move(great);
}

const objc::Ref<VXPasswordFieldStrengthColors>& VXPasswordFieldStrengthColors::defaultColors() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const auto colors = make(eightBit(197, 0, 0), eightBit(216, 54, 22), eightBit(245, 118, 24),
                                  eightBit(214, 196, 0), eightBit(122, 209, 81));
  return colors;
}

const ColorRef& VXPasswordFieldStrengthColors::colorForStrength(VXPasswordStrength strength) const {
  switch (passwordStrengthOrVeryWeak(strength)) {
    case VXPasswordStrength::veryWeak: return veryWeak_;
    case VXPasswordStrength::weak: return weak_;
    case VXPasswordStrength::soSo: return soSo_;
    case VXPasswordStrength::fair: return fair_;
    case VXPasswordStrength::great: return great_;
  }
  // A C++ enum can hold values that no case names, so the function needs a result on this path
  // too.
  return veryWeak_;
}
