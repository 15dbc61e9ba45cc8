/*
 * Builds the set of images, colours and labels a password field draws with and exposes it to
 * Objective-C. Creation ends in initWithToggleButtonImage, which checks the four values before it
 * stores them; the system-image route first looks its images up by name, and the shared default is
 * that route run once with two fixed names. A missing argument raises an exception that a caller
 * can catch, whereas a missing system image ends the process.
 */
#include "CorvixNativeUI/UI/Specialized/FancyPasswordField/VXFancyPasswordFieldResources.h"

#include <string>

#include "Platform/AppKit/StatusImages.h"
#include "Platform/Base/Fatal.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

namespace {

using R = VXFancyPasswordFieldResources;

// Does not return null: an unknown name stops the program with that name in the message, before
// make could raise its less specific exception.
objc::Ref<ns::Image> systemImage(std::string_view name) {
  auto image = ns::Image::imageNamed(name);
  if (!image) ns::fatal("Failed to create image named " + std::string(name));
  return image;
}

}  // namespace

VX_CLASS(VXFancyPasswordFieldResources,
         .instanceMethods = {
             objc::unavailableInit(),
             {"initWithToggleButtonImage:generatorButtonImage:strengthColors:strengthLabels:",
              &R::initWithToggleButtonImage},
             {"toggleButtonImage", &R::toggleButtonImage},
             {"generatorButtonImage", &R::generatorButtonImage},
             {"strengthColors", &R::strengthColors},
             {"strengthLabels", &R::strengthLabels},
         },
         .classMethods = {{"default", &R::defaultResources}});

objc::Ref<R> VXFancyPasswordFieldResources::make(const objc::Ref<ns::Image>& toggleButtonImage,
                                                 const objc::Ref<ns::Image>& generatorButtonImage,
                                                 const objc::Ref<VXPasswordFieldStrengthColors>& strengthColors,
                                                 const objc::Ref<VXPasswordFieldStrengthLabels>& strengthLabels) {
  // The default constructor leaves the four members null, so the object is unusable until the next
  // call succeeds. If that call throws, the object is released here and the caller gets none.
  auto resources = std::make_shared<R>();
  resources->initWithToggleButtonImage(toggleButtonImage, generatorButtonImage, strengthColors, strengthLabels);
  return resources;
}

void VXFancyPasswordFieldResources::initWithToggleButtonImage(
    const objc::Ref<ns::Image>& toggleButtonImage, const objc::Ref<ns::Image>& generatorButtonImage,
    const objc::Ref<VXPasswordFieldStrengthColors>& strengthColors,
    const objc::Ref<VXPasswordFieldStrengthLabels>& strengthLabels) {
  // Checked before the first assignment, so a rejected call stores nothing.
  if (!toggleButtonImage || !generatorButtonImage || !strengthColors || !strengthLabels)
    throw ns::Exception("NSInvalidArgumentException",
                        "-[VXFancyPasswordFieldResources initWithToggleButtonImage:generatorButtonImage:strengthColors:"
                        "strengthLabels:]: both images, the colours and the labels must be given");
  toggleButtonImage_ = toggleButtonImage;
  generatorButtonImage_ = generatorButtonImage;
  strengthColors_ = strengthColors;
  strengthLabels_ = strengthLabels;
}

objc::Ref<R> VXFancyPasswordFieldResources::fromSystemImages(std::string_view toggleImageName,
                                                             std::string_view generatorImageName) {
  auto toggle = systemImage(toggleImageName);
  // Marks the looked-up image itself, not a copy, so other users of the same named image see the
  // flag too.
  toggle->setTemplate(true);
  return make(toggle, systemImage(generatorImageName), VXPasswordFieldStrengthColors::defaultColors(),
              VXPasswordFieldStrengthLabels::defaultLabels());
}

const objc::Ref<R>& VXFancyPasswordFieldResources::defaultResources() {
  // Built on the first call, so a missing image stops the program then and not at load time.
  static const auto resources = fromSystemImages(ns::ImageNameStatusNone, ns::ImageNameShareTemplate);
  return resources;
}
