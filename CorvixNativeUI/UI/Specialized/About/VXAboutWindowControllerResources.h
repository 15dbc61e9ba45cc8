#pragma once

#include <string>
#include <vector>

#include "Platform/AppKit/Image.h"

// What the About window shows besides the bundle's facts: the credit lines and the four logos.
// Immutable; nothing of it is nil.
class VXAboutWindowControllerResources final : public objc::Object {
 public:
  VXAboutWindowControllerResources() = default;
  OBJC_OBJECT

  // Any nil image raises NSInvalidArgumentException.
  void initWithThirdPartyCredits(std::vector<std::string> thirdPartyCredits, const objc::Ref<ns::Image>& logoImage,
                                 const objc::Ref<ns::Image>& logoImageDark,
                                 const objc::Ref<ns::Image>& alternateLogoImage,
                                 const objc::Ref<ns::Image>& alternateLogoImageDark);

  const std::vector<std::string>& thirdPartyCredits() const { return thirdPartyCredits_; }
  const objc::Ref<ns::Image>& logoImage() const { return logoImage_; }
  const objc::Ref<ns::Image>& logoImageDark() const { return logoImageDark_; }
  const objc::Ref<ns::Image>& alternateLogoImage() const { return alternateLogoImage_; }
  const objc::Ref<ns::Image>& alternateLogoImageDark() const { return alternateLogoImageDark_; }

 private:
  std::vector<std::string> thirdPartyCredits_;
  objc::Ref<ns::Image> logoImage_;
  objc::Ref<ns::Image> logoImageDark_;
  objc::Ref<ns::Image> alternateLogoImage_;
  objc::Ref<ns::Image> alternateLogoImageDark_;
};
