/*
 * Keeps the pair of tab header images and registers the class by selector, so that C++ callers of
 * make and senders of the initialiser's message go through the same check for missing images.
 */
#include "CorvixNativeUI/UI/Specialized/ComputerPicker/VXComputerPickerViewControllerResources.h"

#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

using Self = VXComputerPickerViewControllerResources;

// Plain init is registered as unavailable, since it would leave both images null.
VX_CLASS(VXComputerPickerViewControllerResources,
         .instanceMethods = {
             objc::unavailableInit(),
             {"initWithBonjourHeaderImage:customHeaderImage:", &Self::initWithBonjourHeaderImage},
             {"bonjourHeaderImage", &Self::bonjourHeaderImage},
             {"customHeaderImage", &Self::customHeaderImage},
         });

objc::Ref<Self> Self::make(objc::Ref<ns::Image> bonjourHeaderImage, objc::Ref<ns::Image> customHeaderImage) {
  auto resources = std::make_shared<Self>();
  resources->initWithBonjourHeaderImage(std::move(bonjourHeaderImage), std::move(customHeaderImage));
  return resources;
}

void Self::initWithBonjourHeaderImage(objc::Ref<ns::Image> bonjourHeaderImage, objc::Ref<ns::Image> customHeaderImage) {
  if (!bonjourHeaderImage || !customHeaderImage)
    throw ns::Exception("NSInvalidArgumentException",
                        "-[VXComputerPickerViewControllerResources initWithBonjourHeaderImage:customHeaderImage:]: "
                        "both images are required");
  // Reached only when both images are present, so a refused call leaves the fields as they were.
  bonjourHeaderImage_ = std::move(bonjourHeaderImage);
  customHeaderImage_ = std::move(customHeaderImage);
}
