#pragma once

#include <string_view>

#include "CorvixNativeUI/UI/Generic/PasswordField/VXPasswordFieldStrengthColors.h"
#include "CorvixNativeUI/UI/Generic/PasswordField/VXPasswordFieldStrengthLabels.h"
#include "Platform/AppKit/Image.h"

// What a password field with buttons draws with: the images of its toggle and generate buttons
// and the strength meter's colours and labels. Immutable; all four are required.
class VXFancyPasswordFieldResources final : public objc::Object {
 public:
  VXFancyPasswordFieldResources() = default;
  // A missing value raises NSInvalidArgumentException.
  static objc::Ref<VXFancyPasswordFieldResources> make(const objc::Ref<ns::Image>& toggleButtonImage,
                                                       const objc::Ref<ns::Image>& generatorButtonImage,
                                                       const objc::Ref<VXPasswordFieldStrengthColors>& strengthColors,
                                                       const objc::Ref<VXPasswordFieldStrengthLabels>& strengthLabels);
  // The system's "NSStatusNone" (as a template) and "NSShareTemplate" images with the default
  // colours and labels; one shared instance.
  static const objc::Ref<VXFancyPasswordFieldResources>& defaultResources();
  // The same from the named system images; a name without an image stops the program.
  static objc::Ref<VXFancyPasswordFieldResources> fromSystemImages(std::string_view toggleImageName,
                                                                   std::string_view generatorImageName);
  OBJC_OBJECT
  void initWithToggleButtonImage(const objc::Ref<ns::Image>& toggleButtonImage,
                                 const objc::Ref<ns::Image>& generatorButtonImage,
                                 const objc::Ref<VXPasswordFieldStrengthColors>& strengthColors,
                                 const objc::Ref<VXPasswordFieldStrengthLabels>& strengthLabels);

  const objc::Ref<ns::Image>& toggleButtonImage() const { return toggleButtonImage_; }
  const objc::Ref<ns::Image>& generatorButtonImage() const { return generatorButtonImage_; }
  const objc::Ref<VXPasswordFieldStrengthColors>& strengthColors() const { return strengthColors_; }
  const objc::Ref<VXPasswordFieldStrengthLabels>& strengthLabels() const { return strengthLabels_; }

 private:
  objc::Ref<ns::Image> toggleButtonImage_;
  objc::Ref<ns::Image> generatorButtonImage_;
  objc::Ref<VXPasswordFieldStrengthColors> strengthColors_;
  objc::Ref<VXPasswordFieldStrengthLabels> strengthLabels_;
};
