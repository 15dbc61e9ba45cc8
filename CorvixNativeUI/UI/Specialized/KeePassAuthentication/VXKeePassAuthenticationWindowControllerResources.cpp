/*
 * Registers the resource holder with the Objective-C runtime and fills it through one checked
 * initializer, which the C++ factory and the Objective-C selector share. After that the object
 * only hands its values out.
 */
#include "CorvixNativeUI/UI/Specialized/KeePassAuthentication/VXKeePassAuthenticationWindowControllerResources.h"

#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

using R = VXKeePassAuthenticationWindowControllerResources;

VX_CLASS(VXKeePassAuthenticationWindowControllerResources,
         .instanceMethods = {
             objc::unavailableInit(),
             {"initWithHeaderImage:keyFileButtonImage:touchIDImage:touchIDKBURL:", &R::initWithHeaderImage},
             {"headerImage", &R::headerImage},
             {"keyFileButtonImage", &R::keyFileButtonImage},
             {"touchIDImage", &R::touchIDImage},
             {"touchIDKBURL", &R::touchIDKBURL},
         });

// Forwards to the initializer, so C++ callers meet the same checks; when it throws, the new object
// is released.
objc::Ref<R> R::make(const objc::Ref<ns::Image>& headerImage, const objc::Ref<ns::Image>& keyFileButtonImage,
                     const objc::Ref<ns::Image>& touchIDImage, const objc::Ref<ns::URL>& touchIDKBURL) {
  auto resources = std::make_shared<R>();
  resources->initWithHeaderImage(headerImage, keyFileButtonImage, touchIDImage, touchIDKBURL);
  return resources;
}

void R::initWithHeaderImage(const objc::Ref<ns::Image>& headerImage, const objc::Ref<ns::Image>& keyFileButtonImage,
                            const objc::Ref<ns::Image>& touchIDImage, const objc::Ref<ns::URL>& touchIDKBURL) {
  // The address is not checked, since it may be nil. The test comes before the first assignment,
  // so a refused call stores nothing.
  if (!headerImage || !keyFileButtonImage || !touchIDImage)
    throw ns::Exception("NSInvalidArgumentException",
                        "-[VXKeePassAuthenticationWindowControllerResources "
                        "initWithHeaderImage:keyFileButtonImage:touchIDImage:touchIDKBURL:]: the three images are required");
  headerImage_ = headerImage;
  keyFileButtonImage_ = keyFileButtonImage;
  touchIDImage_ = touchIDImage;
  touchIDKBURL_ = touchIDKBURL;
}
