/*
 * Registers the resource holder with the Objective-C style runtime and fills it in its single
 * initialiser. Callers reach it by selector, and the getters then hand out what the initialiser
 * stored.
 */
#include "CorvixNativeUI/UI/Specialized/About/VXAboutWindowControllerResources.h"

#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

namespace {

using R = VXAboutWindowControllerResources;

}  // namespace

// Plain init is registered as unavailable, so no instance can be set up without its images. The
// selector strings must match what callers send, colon for colon.
VX_CLASS(VXAboutWindowControllerResources, .superclass = "NSObject",
         .instanceMethods = {
             objc::unavailableInit(),
             {"initWithThirdPartyCredits:logoImage:logoImageDark:alternateLogoImage:alternateLogoImageDark:",
              &R::initWithThirdPartyCredits},
             {"thirdPartyCredits", &R::thirdPartyCredits},
             {"logoImage", &R::logoImage},
             {"logoImageDark", &R::logoImageDark},
             {"alternateLogoImage", &R::alternateLogoImage},
             {"alternateLogoImageDark", &R::alternateLogoImageDark},
         });

void R::initWithThirdPartyCredits(std::vector<std::string> thirdPartyCredits, const objc::Ref<ns::Image>& logoImage,
                                  const objc::Ref<ns::Image>& logoImageDark,
                                  const objc::Ref<ns::Image>& alternateLogoImage,
                                  const objc::Ref<ns::Image>& alternateLogoImageDark) {
  // Checked before the first assignment, so a refused call leaves the fields untouched. An empty
  // list of credits is accepted.
  if (!logoImage || !logoImageDark || !alternateLogoImage || !alternateLogoImageDark)
    throw ns::Exception("NSInvalidArgumentException",
                        "-[VXAboutWindowControllerResources "
                        "initWithThirdPartyCredits:logoImage:logoImageDark:alternateLogoImage:alternateLogoImageDark:]: "
                        "all four images are required");
  // The list came in by value, so moving it avoids a second copy.
  thirdPartyCredits_ = std::move(thirdPartyCredits);
  logoImage_ = logoImage;
  logoImageDark_ = logoImageDark;
  alternateLogoImage_ = alternateLogoImage;
  alternateLogoImageDark_ = alternateLogoImageDark;
}
