/*
 * Registers the image pair with the Objective-C runtime and builds it, so make and a sent
 * initWithHeaderImage:noteImage: go through the same nil check.
 */
#include "CorvixNativeUI/UI/Specialized/CrossDocumentMove/VXCrossDocumentMoveWindowControllerResources.h"

#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

using R = VXCrossDocumentMoveWindowControllerResources;

// Plain init would leave both images nil, so it is registered as unavailable and sending it ends
// the program.
VX_CLASS(VXCrossDocumentMoveWindowControllerResources,
         .instanceMethods = {
             objc::unavailableInit(),
             {"initWithHeaderImage:noteImage:", &R::initWithHeaderImage},
             {"headerImage", &R::headerImage},
             {"noteImage", &R::noteImage},
         });

objc::Ref<R> R::make(const objc::Ref<ns::Image>& headerImage, const objc::Ref<ns::Image>& noteImage) {
  auto resources = std::make_shared<R>();
  resources->initWithHeaderImage(headerImage, noteImage);
  return resources;
}

void R::initWithHeaderImage(const objc::Ref<ns::Image>& headerImage, const objc::Ref<ns::Image>& noteImage) {
  // Both images are tested before either field is assigned, so a raise changes nothing.
  if (!headerImage || !noteImage)
    throw ns::Exception("NSInvalidArgumentException",
                        "-[VXCrossDocumentMoveWindowControllerResources initWithHeaderImage:noteImage:]: both images "
                        "are required");
  headerImage_ = headerImage;
  noteImage_ = noteImage;
}
