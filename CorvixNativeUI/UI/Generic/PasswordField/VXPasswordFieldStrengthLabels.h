#pragma once

#include <array>
#include <string>
#include <vector>

#include "CorvixNativeUI/Core/Localization/VXLocalizer.h"
#include "CorvixNativeUI/Files/Security/ZXCVBN/VXPasswordStrength.h"
#include "Platform/ObjC/Object.h"

// The five texts of the strength meter's label, one per strength level. Immutable.
class VXPasswordFieldStrengthLabels final : public objc::Object {
 public:
  VXPasswordFieldStrengthLabels() = default;
  static objc::Ref<VXPasswordFieldStrengthLabels> make(std::string veryWeak, std::string weak, std::string soSo,
                                                       std::string fair, std::string great);
  // The English texts, not localized; one shared instance.
  static const objc::Ref<VXPasswordFieldStrengthLabels>& defaultLabels();
  // A new instance each call, its texts the localizer's for the English ones, asked in level order.
  static objc::Ref<VXPasswordFieldStrengthLabels> defaultWithLocalizer(const objc::Ref<VXLocalizer>& localizer);
  OBJC_OBJECT
  void initWithLabels(std::string veryWeak, std::string weak, std::string soSo, std::string fair, std::string great);

  const std::string& veryWeakLabel() const { return labels_[0]; }
  const std::string& weakLabel() const { return labels_[1]; }
  const std::string& soSoLabel() const { return labels_[2]; }
  const std::string& fairLabel() const { return labels_[3]; }
  const std::string& greatLabel() const { return labels_[4]; }
  // A level outside the five gives the very weak text.
  const std::string& labelForStrength(VXPasswordStrength strength) const;
  std::vector<std::string> allLabels() const { return {labels_.begin(), labels_.end()}; }

 private:
  std::array<std::string, 5> labels_;
};
