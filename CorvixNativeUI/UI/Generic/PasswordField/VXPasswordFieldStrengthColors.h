#pragma once

#include "CorvixNativeUI/Files/Security/ZXCVBN/VXPasswordStrength.h"
#include "Platform/AppKit/Color.h"

// The five colours of the strength meter's bar and label plate, one per strength level. Immutable.
class VXPasswordFieldStrengthColors final : public objc::Object {
 public:
  VXPasswordFieldStrengthColors() = default;
  // Every colour must be given: a missing one raises NSInvalidArgumentException.
  static objc::Ref<VXPasswordFieldStrengthColors> make(objc::Ref<ns::Color> veryWeak, objc::Ref<ns::Color> weak,
                                                       objc::Ref<ns::Color> soSo, objc::Ref<ns::Color> fair,
                                                       objc::Ref<ns::Color> great);
  static const objc::Ref<VXPasswordFieldStrengthColors>& defaultColors();
  OBJC_OBJECT
  void initWithColors(objc::Ref<ns::Color> veryWeak, objc::Ref<ns::Color> weak, objc::Ref<ns::Color> soSo,
                      objc::Ref<ns::Color> fair, objc::Ref<ns::Color> great);

  const objc::Ref<ns::Color>& veryWeakColor() const { return veryWeak_; }
  const objc::Ref<ns::Color>& weakColor() const { return weak_; }
  const objc::Ref<ns::Color>& soSoColor() const { return soSo_; }
  const objc::Ref<ns::Color>& fairColor() const { return fair_; }
  const objc::Ref<ns::Color>& greatColor() const { return great_; }
  // A level outside the five gives the very weak colour.
  const objc::Ref<ns::Color>& colorForStrength(VXPasswordStrength strength) const;

 private:
  objc::Ref<ns::Color> veryWeak_, weak_, soSo_, fair_, great_;
};
