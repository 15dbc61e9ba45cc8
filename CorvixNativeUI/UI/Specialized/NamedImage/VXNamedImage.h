#pragma once

#include <string>

#include "Platform/AppKit/Image.h"

// One icon of the icon library: its key, display title, style and picture, and whether it is the
// selected one (kept in step with the library's cells). Shared with whoever made it.
class VXNamedImage final : public objc::Object {
 public:
  VXNamedImage() = default;
  static objc::Ref<VXNamedImage> make(std::string name, std::string title, std::string styleName,
                                      objc::Ref<ns::Image> image);
  OBJC_OBJECT

  void initWithName(std::string name, std::string title, std::string styleName, objc::Ref<ns::Image> image);
  const std::string& name() const { return name_; }
  const std::string& title() const { return title_; }
  const std::string& styleName() const { return styleName_; }
  const objc::Ref<ns::Image>& image() const { return image_; }
  bool isSelected() const { return isSelected_; }
  void setIsSelected(bool selected) { isSelected_ = selected; }

 private:
  std::string name_;
  std::string title_;
  std::string styleName_;
  objc::Ref<ns::Image> image_;
  bool isSelected_ = false;
};
