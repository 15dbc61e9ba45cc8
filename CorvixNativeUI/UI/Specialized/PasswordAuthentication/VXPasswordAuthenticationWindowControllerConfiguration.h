/*
 * Declares the object that carries a password prompt's texts, images and options. It keeps them in
 * one private Values struct, the same type that make takes, and the getters read from there.
 */
#pragma once

#include <optional>
#include <string>

#include "Platform/AppKit/Image.h"
#include "Platform/Foundation/URL.h"

// What the password prompt shows and offers. The texts are shown as given, not translated.
class VXPasswordAuthenticationWindowControllerConfiguration final : public objc::Object {
 public:
  // Serves both as the argument of make and as the storage. initWithWindowTitle fills it by
  // position, so a new or moved member needs the same change there.
  struct Values {
    std::string windowTitle, title, subtitle;
    // Both start out null and have to be set before make is called.
    objc::Ref<ns::Image> headerImage, touchIDImage;
    // Unlike the images, this may stay null.
    objc::Ref<ns::URL> touchIDKBURL;
    bool showAddToKeychain = false;
    bool preventsApplicationTerminationWhenModal = false;
    std::optional<std::string> initialPassword;
    bool shakeInitially = false;
  };
  // Nil images raise NSInvalidArgumentException.
  static objc::Ref<VXPasswordAuthenticationWindowControllerConfiguration> make(Values values);
  OBJC_OBJECT
  // Nil texts read "".
  void initWithWindowTitle(const std::optional<std::string>& windowTitle, const std::optional<std::string>& title,
                           const std::optional<std::string>& subtitle, const objc::Ref<ns::Image>& headerImage,
                           const objc::Ref<ns::Image>& touchIDImage, const objc::Ref<ns::URL>& touchIDKBURL,
                           bool showAddToKeychain, bool preventsApplicationTerminationWhenModal,
                           const std::optional<std::string>& initialPassword, bool shakeInitially);

  // The getters that return references point into v_, so a caller that outlives the configuration
  // needs a copy.
  const std::string& windowTitle() const { return v_.windowTitle; }
  const std::string& title() const { return v_.title; }
  const std::string& subtitle() const { return v_.subtitle; }
  const objc::Ref<ns::Image>& headerImage() const { return v_.headerImage; }
  const objc::Ref<ns::Image>& touchIDImage() const { return v_.touchIDImage; }
  const objc::Ref<ns::URL>& touchIDKBURL() const { return v_.touchIDKBURL; }
  bool showAddToKeychain() const { return v_.showAddToKeychain; }
  bool preventsApplicationTerminationWhenModal() const { return v_.preventsApplicationTerminationWhenModal; }
  const std::optional<std::string>& initialPassword() const { return v_.initialPassword; }
  bool shakeInitially() const { return v_.shakeInitially; }

 private:
  // Holds the defaults above until initWithWindowTitle replaces the whole struct at once.
  Values v_;
};
