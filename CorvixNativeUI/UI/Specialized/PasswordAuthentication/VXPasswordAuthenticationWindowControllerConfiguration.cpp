/*
 * Registers the prompt's settings object with the Objective-C runtime and fills it. Both ways in,
 * make for C++ and the long selector for Objective-C, end in initWithWindowTitle, so the image
 * check and the treatment of nil texts are written once. After that the object has getters but no
 * setters.
 */
#include "CorvixNativeUI/UI/Specialized/PasswordAuthentication/VXPasswordAuthenticationWindowControllerConfiguration.h"

#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

using C = VXPasswordAuthenticationWindowControllerConfiguration;

VX_CLASS(VXPasswordAuthenticationWindowControllerConfiguration,
         .instanceMethods = {
             objc::unavailableInit(),
             {"initWithWindowTitle:title:subtitle:headerImage:touchIDImage:touchIDKBURL:showAddToKeychain:"
              "preventsApplicationTerminationWhenModal:initialPassword:shakeInitially:",
              &C::initWithWindowTitle},
             {"windowTitle", &C::windowTitle},
             {"title", &C::title},
             {"subtitle", &C::subtitle},
             {"headerImage", &C::headerImage},
             {"touchIDImage", &C::touchIDImage},
             {"touchIDKBURL", &C::touchIDKBURL},
             {"showAddToKeychain", &C::showAddToKeychain},
             {"preventsApplicationTerminationWhenModal", &C::preventsApplicationTerminationWhenModal},
             {"initialPassword", &C::initialPassword},
             {"shakeInitially", &C::shakeInitially},
         });

objc::Ref<C> C::make(Values values) {
  // The object exists before it is initialized. If initWithWindowTitle throws, the shared pointer
  // frees it and the caller sees just the exception.
  auto configuration = std::make_shared<C>();
  configuration->initWithWindowTitle(values.windowTitle, values.title, values.subtitle, values.headerImage,
                                     values.touchIDImage, values.touchIDKBURL, values.showAddToKeychain,
                                     values.preventsApplicationTerminationWhenModal, values.initialPassword,
                                     values.shakeInitially);
  return configuration;
}

void C::initWithWindowTitle(const std::optional<std::string>& windowTitle, const std::optional<std::string>& title,
                            const std::optional<std::string>& subtitle, const objc::Ref<ns::Image>& headerImage,
                            const objc::Ref<ns::Image>& touchIDImage, const objc::Ref<ns::URL>& touchIDKBURL,
                            bool showAddToKeychain, bool preventsApplicationTerminationWhenModal,
                            const std::optional<std::string>& initialPassword, bool shakeInitially) {
  // Tested before v_ is assigned, so a refused call leaves the fields as they were. A null
  // touchIDKBURL passes and is stored as null.
  if (!headerImage || !touchIDImage)
    throw ns::Exception("NSInvalidArgumentException",
                        "-[VXPasswordAuthenticationWindowControllerConfiguration initWithWindowTitle:...]: the header "
                        "and Touch ID images are required");
  // The braces fill Values by position, so this order must match its member order; two swapped
  // flags or images would still compile. initialPassword stays optional, which keeps "none given"
  // apart from "given but empty".
  v_ = {windowTitle.value_or(""), title.value_or(""), subtitle.value_or(""), headerImage, touchIDImage, touchIDKBURL,
        showAddToKeychain, preventsApplicationTerminationWhenModal, initialPassword, shakeInitially};
}
