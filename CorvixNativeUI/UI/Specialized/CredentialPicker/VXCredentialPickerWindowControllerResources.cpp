/*
 * Registers the holder of the picker's two images and checks them on the way in. make and the
 * initialiser selector share initWithHeaderImage, so neither route yields an object with a missing
 * image.
 */
#include "CorvixNativeUI/UI/Specialized/CredentialPicker/VXCredentialPickerWindowControllerResources.h"

#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

using R = VXCredentialPickerWindowControllerResources;

VX_CLASS(VXCredentialPickerWindowControllerResources,
         .instanceMethods = {
             objc::unavailableInit(),
             {"initWithHeaderImage:favoriteImage:", &R::initWithHeaderImage},
             {"headerImage", &R::headerImage},
             {"favoriteImage", &R::favoriteImage},
         });

objc::Ref<R> R::make(const objc::Ref<ns::Image>& headerImage, const objc::Ref<ns::Image>& favoriteImage) {
  auto resources = std::make_shared<R>();
  resources->initWithHeaderImage(headerImage, favoriteImage);
  return resources;
}

void R::initWithHeaderImage(const objc::Ref<ns::Image>& headerImage, const objc::Ref<ns::Image>& favoriteImage) {
  // Both are tested before either field is written, so a refused call leaves the object as it was.
  // In make, the exception also drops the half-made object.
  if (!headerImage || !favoriteImage)
    throw ns::Exception("NSInvalidArgumentException",
                        "-[VXCredentialPickerWindowControllerResources initWithHeaderImage:favoriteImage:]: both images "
                        "are required");
  headerImage_ = headerImage;
  favoriteImage_ = favoriteImage;
}
