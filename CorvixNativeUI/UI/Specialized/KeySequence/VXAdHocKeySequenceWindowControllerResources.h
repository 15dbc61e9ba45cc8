/*
 * Carries the sheet's window title and button texts from the caller to the window controller,
 * which reads them when its window loads.
 */
#pragma once

#include <optional>
#include <string>

#include "Platform/ObjC/Registration.h"

// The texts of the one-time key-sequence sheet, supplied ready to show.
class VXAdHocKeySequenceWindowControllerResources final : public objc::Object {
 public:
  static objc::Ref<VXAdHocKeySequenceWindowControllerResources> make(std::string windowTitleText, std::string okButtonText,
                                                                     std::string cancelButtonText);
  OBJC_OBJECT
  // A nil text raises NSInvalidArgumentException.
  void initWithWindowTitleText(const std::optional<std::string>& windowTitleText,
                               const std::optional<std::string>& okButtonText,
                               const std::optional<std::string>& cancelButtonText);

  // The getters return references into this object, so a caller must keep it alive while using
  // them.
  const std::string& windowTitleText() const { return windowTitleText_; }
  const std::string& okButtonText() const { return okButtonText_; }
  const std::string& cancelButtonText() const { return cancelButtonText_; }

 private:
  // Empty until the initializer succeeds; no setter changes them one by one afterwards.
  std::string windowTitleText_;
  std::string okButtonText_;
  std::string cancelButtonText_;
};
