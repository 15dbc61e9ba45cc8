/*
 * Builds the pair of text and image that the placeholder controller reads, and refuses an
 * incomplete pair. Objective-C callers and the C++ factory both end in the same initialiser, which
 * checks the image; a nil text can only arrive by message, so that check sits in the registered
 * method.
 */
#include "CorvixNativeUI/UI/Specialized/Dashboards/Empty/VXDashboardEmptyViewControllerResources.h"

#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

namespace {

using R = VXDashboardEmptyViewControllerResources;

}  // namespace

VX_CLASS(VXDashboardEmptyViewControllerResources,
         .instanceMethods = {
             objc::unavailableInit(),
             {"initWithNoDashboardAvailableText:infoImage:",
              [](R& self, const std::optional<std::string>& text, objc::Ref<ns::Image> image) {
                // Nil and empty differ: an empty string passes and is kept as it is, while nil has
                // no value to dereference below.
                if (!text)
                  throw ns::Exception("NSInvalidArgumentException",
                                      "-[VXDashboardEmptyViewControllerResources initWithNoDashboardAvailableText:infoImage:]: "
                                      "no text");
                self.initWithNoDashboardAvailableText(*text, std::move(image));
              }},
             {"noDashboardAvailableText", &R::noDashboardAvailableText},
             {"infoImage", &R::infoImage},
         });

objc::Ref<R> R::make(std::string noDashboardAvailableText, objc::Ref<ns::Image> infoImage) {
  auto resources = std::make_shared<R>();
  resources->initWithNoDashboardAvailableText(std::move(noDashboardAvailableText), std::move(infoImage));
  return resources;
}

void R::initWithNoDashboardAvailableText(std::string noDashboardAvailableText, objc::Ref<ns::Image> infoImage) {
  // The check comes before both assignments, so a refused call leaves the fields unchanged.
  if (!infoImage)
    throw ns::Exception("NSInvalidArgumentException",
                        "-[VXDashboardEmptyViewControllerResources initWithNoDashboardAvailableText:infoImage:]: no image");
  noDashboardAvailableText_ = std::move(noDashboardAvailableText);
  infoImage_ = std::move(infoImage);
}
