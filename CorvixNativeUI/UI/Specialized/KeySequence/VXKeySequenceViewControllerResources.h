#pragma once

#include <string>

#include "Platform/AppKit/Image.h"

// What the key-sequence editor shows, supplied ready to show: header image and text, Insert title.
class VXKeySequenceViewControllerResources final : public objc::Object {
 public:
  static objc::Ref<VXKeySequenceViewControllerResources> make(objc::Ref<ns::Image> headerImage, std::string headerText,
                                                              std::string insertButtonText);
  OBJC_OBJECT
  // A nil image or text raises NSInvalidArgumentException.
  void initWithHeaderImage(const objc::Ref<ns::Image>& headerImage, const std::optional<std::string>& headerText,
                           const std::optional<std::string>& insertButtonText);

  const objc::Ref<ns::Image>& headerImage() const { return headerImage_; }
  const std::string& headerText() const { return headerText_; }
  const std::string& insertButtonText() const { return insertButtonText_; }

 private:
  objc::Ref<ns::Image> headerImage_;
  std::string headerText_;
  std::string insertButtonText_;
};
