/*
 * Keeps the five label texts in an array indexed by the raw value of the strength level, and
 * registers the class with the Objective-C runtime layer. The default sets take their texts from
 * the free description function, one as they are and one passed through a localizer. All ways of
 * creating labels end in initWithLabels, whose argument order decides which text belongs to which
 * level.
 */
#include "CorvixNativeUI/UI/Generic/PasswordField/VXPasswordFieldStrengthLabels.h"

#include <optional>

#include "CorvixNativeUI/UI/Generic/PasswordField/PasswordStrengthValue.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

namespace {

using L = VXPasswordFieldStrengthLabels;
using Text = std::optional<std::string>;

// The order must agree with the parameters of make: position i here becomes argument i and then
// slot i of labels_, so soSo at index 2 supplies the third text.
constexpr std::array levels{VXPasswordStrength::veryWeak, VXPasswordStrength::weak, VXPasswordStrength::soSo,
                            VXPasswordStrength::fair, VXPasswordStrength::great};

std::vector<objc::MethodDef> labelsMethods() {
  return {
      objc::unavailableInit(),
      {"initWithVeryWeakLabel:weakLabel:soSoLabel:fairLabel:greatLabel:",
       [](L& l, const Text& veryWeak, const Text& weak, const Text& soSo, const Text& fair, const Text& great) {
         // A nil text becomes an empty one instead of raising, so the array still has five entries
         // and the slots after it keep their levels.
         l.initWithLabels(veryWeak.value_or(""), weak.value_or(""), soSo.value_or(""), fair.value_or(""),
                          great.value_or(""));
       }},
      {"veryWeakLabel", &L::veryWeakLabel},
      {"weakLabel", &L::weakLabel},
      {"soSoLabel", &L::soSoLabel},
      {"fairLabel", &L::fairLabel},
      {"greatLabel", &L::greatLabel},
      {"labelForStrength:",
       [](const L& l, const objc::Value& strength) { return l.labelForStrength(passwordStrengthOrVeryWeak(strength)); }},
      {"allLabels", &L::allLabels},
  };
}

}  // namespace

VX_CLASS(VXPasswordFieldStrengthLabels, .instanceMethods = labelsMethods(),
         .classMethods = {
             {"default", &VXPasswordFieldStrengthLabels::defaultLabels},
             {"defaultWithLocalizer:", &VXPasswordFieldStrengthLabels::defaultWithLocalizer},
         });

objc::Ref<VXPasswordFieldStrengthLabels> VXPasswordFieldStrengthLabels::make(std::string veryWeak, std::string weak,
                                                                             std::string soSo, std::string fair,
                                                                             std::string great) {
  auto labels = std::make_shared<VXPasswordFieldStrengthLabels>();
  labels->initWithLabels(std::move(veryWeak), std::move(weak), std::move(soSo), std::move(fair), std::move(great));
  return labels;
}

void VXPasswordFieldStrengthLabels::initWithLabels(std::string veryWeak, std::string weak, std::string soSo,
                                                   std::string fair, std::string great) {
  // The slot numbers matter: the getters read fixed indices and labelForStrength indexes by raw
  // value, so a changed order here would give levels the wrong text.
  labels_ = {std::move(veryWeak), std::move(weak), std::move(soSo), std::move(fair), std::move(great)};
}

const objc::Ref<VXPasswordFieldStrengthLabels>& VXPasswordFieldStrengthLabels::defaultLabels() {
  // The lambda runs once, on the first call; later calls return the same object.
  static const auto labels = [] {
    std::array<std::string, 5> texts;
    // The leading :: selects the free function, since a member of that name in class scope would
    // hide it.
    for (std::size_t i = 0; i < levels.size(); ++i) texts[i] = std::string(::description(levels[i]));
    return make(texts[0], texts[1], texts[2], texts[3], texts[4]);
  }();
  return labels;
}

objc::Ref<VXPasswordFieldStrengthLabels> VXPasswordFieldStrengthLabels::defaultWithLocalizer(
    const objc::Ref<VXLocalizer>& localizer) {
  // Tested before the loop because the localizer is dereferenced there.
  if (!localizer)
    throw ns::Exception("NSInvalidArgumentException",
                        "+[VXPasswordFieldStrengthLabels defaultWithLocalizer:]: a localizer must be given");
  std::array<std::string, 5> texts;
  // The English text serves as the lookup key, so changing a description also changes the key the
  // localizer is asked for.
  for (std::size_t i = 0; i < levels.size(); ++i) texts[i] = localizer->localize(std::string(::description(levels[i])));
  return make(texts[0], texts[1], texts[2], texts[3], texts[4]);
}

const std::string& VXPasswordFieldStrengthLabels::labelForStrength(VXPasswordStrength strength) const {
  // Normalising comes first because the result is used as an unchecked array index, which must
  // stay within 0 to 4.
  return labels_[rawValue(passwordStrengthOrVeryWeak(strength))];
}
