/*
 * Keeps the picture and the two texts of the key-sequence editor and offers them to Objective-C
 * callers. Native code enters through make and runtime code through alloc and the registered
 * initializer, and both paths run the same nil check.
 */
#include "CorvixNativeUI/UI/Specialized/KeySequence/VXKeySequenceViewControllerResources.h"

#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

using R = VXKeySequenceViewControllerResources;

VX_CLASS(VXKeySequenceViewControllerResources,
         .instanceMethods = {
             objc::unavailableInit(),
             {"initWithHeaderImage:headerText:insertButtonText:", &R::initWithHeaderImage},
             {"headerImage", &R::headerImage},
             {"headerText", &R::headerText},
             {"insertButtonText", &R::insertButtonText},
         });

// The texts are plain strings here, so only a null image can make this raise.
objc::Ref<R> R::make(objc::Ref<ns::Image> headerImage, std::string headerText, std::string insertButtonText) {
  auto resources = std::make_shared<R>();
  resources->initWithHeaderImage(headerImage, headerText, insertButtonText);
  return resources;
}

void R::initWithHeaderImage(const objc::Ref<ns::Image>& headerImage, const std::optional<std::string>& headerText,
                            const std::optional<std::string>& insertButtonText) {
  // Checked before anything is stored, so a refused call changes no field. An empty text passes;
  // only a missing one is refused.
  if (!headerImage || !headerText || !insertButtonText)
    throw ns::Exception("NSInvalidArgumentException",
                        "-[VXKeySequenceViewControllerResources initWithHeaderImage:headerText:insertButtonText:]: "
                        "the image and both texts are required");
  headerImage_ = headerImage;
  headerText_ = *headerText;
  insertButtonText_ = *insertButtonText;
}
