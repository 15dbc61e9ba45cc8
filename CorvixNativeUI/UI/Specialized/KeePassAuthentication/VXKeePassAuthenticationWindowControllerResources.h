/*
 * Holds the pictures and the help address that the sheet's controller reads while it sets up its
 * window. They are set together by the initializer, and the class has no setters for changing one
 * alone.
 */
#pragma once

#include "Platform/AppKit/Image.h"
#include "Platform/Foundation/URL.h"

// The unlock sheet's images (header, browse button, Touch ID hint) and the hint's help address.
class VXKeePassAuthenticationWindowControllerResources final : public objc::Object {
 public:
  // The images share one type, so the compiler does not notice two passed in the wrong order.
  static objc::Ref<VXKeePassAuthenticationWindowControllerResources> make(const objc::Ref<ns::Image>& headerImage,
                                                                          const objc::Ref<ns::Image>& keyFileButtonImage,
                                                                          const objc::Ref<ns::Image>& touchIDImage,
                                                                          const objc::Ref<ns::URL>& touchIDKBURL);
  OBJC_OBJECT
  // A nil image raises NSInvalidArgumentException; the address may be nil.
  void initWithHeaderImage(const objc::Ref<ns::Image>& headerImage, const objc::Ref<ns::Image>& keyFileButtonImage,
                           const objc::Ref<ns::Image>& touchIDImage, const objc::Ref<ns::URL>& touchIDKBURL);

  const objc::Ref<ns::Image>& headerImage() const { return headerImage_; }
  const objc::Ref<ns::Image>& keyFileButtonImage() const { return keyFileButtonImage_; }
  const objc::Ref<ns::Image>& touchIDImage() const { return touchIDImage_; }
  // Can be null, unlike the images, so a caller has to allow for that.
  const objc::Ref<ns::URL>& touchIDKBURL() const { return touchIDKBURL_; }

 private:
  objc::Ref<ns::Image> headerImage_, keyFileButtonImage_, touchIDImage_;
  objc::Ref<ns::URL> touchIDKBURL_;
};
