/*
 * Stores the three texts of the sheet after one check for nil. C++ callers come in through make
 * and Objective-C callers through the initializer, and both pass the same check.
 */
#include "CorvixNativeUI/UI/Specialized/KeySequence/VXAdHocKeySequenceWindowControllerResources.h"

#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

using R = VXAdHocKeySequenceWindowControllerResources;

VX_CLASS(VXAdHocKeySequenceWindowControllerResources,
         .instanceMethods = {
             objc::unavailableInit(),
             {"initWithWindowTitleText:okButtonText:cancelButtonText:", &R::initWithWindowTitleText},
             {"windowTitleText", &R::windowTitleText},
             {"okButtonText", &R::okButtonText},
             {"cancelButtonText", &R::cancelButtonText},
         });

objc::Ref<R> R::make(std::string windowTitleText, std::string okButtonText, std::string cancelButtonText) {
  auto resources = std::make_shared<R>();
  // Plain strings become filled optionals, so the nil check cannot fail on this path, not even for
  // empty strings.
  resources->initWithWindowTitleText(windowTitleText, okButtonText, cancelButtonText);
  return resources;
}

void R::initWithWindowTitleText(const std::optional<std::string>& windowTitleText,
                                const std::optional<std::string>& okButtonText,
                                const std::optional<std::string>& cancelButtonText) {
  // Checked before the first assignment, so a throw leaves the fields as they were. Only nil is
  // refused: an empty text passes and shows as an empty title.
  if (!windowTitleText || !okButtonText || !cancelButtonText)
    throw ns::Exception("NSInvalidArgumentException",
                        "-[VXAdHocKeySequenceWindowControllerResources initWithWindowTitleText:okButtonText:"
                        "cancelButtonText:]: all three texts are required");
  windowTitleText_ = *windowTitleText;
  okButtonText_ = *okButtonText;
  cancelButtonText_ = *cancelButtonText;
}
