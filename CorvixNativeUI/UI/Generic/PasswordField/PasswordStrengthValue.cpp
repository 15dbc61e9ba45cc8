/*
 * Reduces a rating to one of the five strengths, with the weakest for whatever does not fit.
 */
#include "CorvixNativeUI/UI/Generic/PasswordField/PasswordStrengthValue.h"

#include <cmath>

VXPasswordStrength passwordStrengthOrVeryWeak(const objc::Value& raw) {
  if (!raw.isNumber() || raw.isBoolean()) return VXPasswordStrength::veryWeak;
  const double number = raw.doubleValue();
  // Written negated, the range test also turns away NaN; 2.5 passes it but fails the floor test.
  if (!(number >= 0 && number <= 4) || std::floor(number) != number) return VXPasswordStrength::veryWeak;
  return makeVXPasswordStrength(static_cast<std::uint64_t>(number)).value_or(VXPasswordStrength::veryWeak);
}

VXPasswordStrength passwordStrengthOrVeryWeak(VXPasswordStrength strength) {
  return makeVXPasswordStrength(rawValue(strength)).value_or(VXPasswordStrength::veryWeak);
}
