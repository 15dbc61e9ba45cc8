#pragma once

#include <string>

#include "Platform/AppKit/Image.h"

// The message and image of the placeholder shown when no dashboard is available, already
// translated by the managed program. Immutable.
class VXDashboardEmptyViewControllerResources final : public objc::Object {
 public:
  VXDashboardEmptyViewControllerResources() = default;
  // Raises NSInvalidArgumentException without an image.
  static objc::Ref<VXDashboardEmptyViewControllerResources> make(std::string noDashboardAvailableText,
                                                                 objc::Ref<ns::Image> infoImage);
  OBJC_OBJECT
  void initWithNoDashboardAvailableText(std::string noDashboardAvailableText, objc::Ref<ns::Image> infoImage);

  const std::string& noDashboardAvailableText() const { return noDashboardAvailableText_; }
  const objc::Ref<ns::Image>& infoImage() const { return infoImage_; }

 private:
  std::string noDashboardAvailableText_;
  objc::Ref<ns::Image> infoImage_;
};
