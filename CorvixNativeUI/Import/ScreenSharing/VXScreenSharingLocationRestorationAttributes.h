/*
 * Holds the settings read from one screen-sharing location together with the dictionary they came
 * from. An object is filled by initWithDictionary, either through make() or through the runtime,
 * and the getters then return what that pass stored.
 */
#pragma once

#include <cstdint>
#include <string>

#include "Platform/ObjC/Object.h"
#include "Platform/ObjC/Value.h"

// The viewer settings saved in a screen-sharing location file, each with its default.
class VXScreenSharingLocationRestorationAttributes final : public objc::Object {
 public:
  VXScreenSharingLocationRestorationAttributes() = default;
  // Runs the same initializer as the runtime selector, so both routes read the entries alike.
  static objc::Ref<VXScreenSharingLocationRestorationAttributes> make(objc::Dictionary dictionary) {
    auto attributes = std::make_shared<VXScreenSharingLocationRestorationAttributes>();
    attributes->initWithDictionary(std::move(dictionary));
    return attributes;
  }

  OBJC_OBJECT

  void initWithDictionary(objc::Dictionary dictionary);

  // This reference and those of the two text getters point into the object and must not outlive
  // it.
  const objc::Dictionary& dictionary() const { return dictionary_; }
  bool autoClipboard() const { return autoClipboard_; }
  std::int64_t controlMode() const { return controlMode_; }
  bool isFullScreen() const { return isFullScreen_; }
  std::int64_t quality() const { return quality_; }
  bool scalingMode() const { return scalingMode_; }
  const std::string& targetAddress() const { return targetAddress_; }
  const std::string& windowFrame() const { return windowFrame_; }

 private:
  objc::Dictionary dictionary_;
  // The boolean and integer initializers equal the fallbacks passed in initWithDictionary.
  bool autoClipboard_ = false;
  std::int64_t controlMode_ = 0;
  bool isFullScreen_ = false;
  std::int64_t quality_ = 0;
  bool scalingMode_ = false;
  std::string targetAddress_;
  std::string windowFrame_;
};
