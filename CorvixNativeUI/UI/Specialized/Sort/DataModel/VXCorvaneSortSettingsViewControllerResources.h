#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "Platform/AppKit/Image.h"

// What the managed program gives the sort settings view: its header image and the names of a
// document object's ten custom fields (empty when a field has no name of its own). Immutable.
class VXCorvaneSortSettingsViewControllerResources final : public objc::Object {
 public:
  using Names = std::array<std::string, 10>;

  VXCorvaneSortSettingsViewControllerResources() = default;
  // Raises NSInvalidArgumentException without an image.
  static objc::Ref<VXCorvaneSortSettingsViewControllerResources> make(objc::Ref<ns::Image> headerImage, Names names);
  OBJC_OBJECT
  void initWithHeaderImage(objc::Ref<ns::Image> headerImage, Names names);

  const objc::Ref<ns::Image>& headerImage() const { return headerImage_; }
  const Names& customFieldNames() const { return names_; }
  // The name of field 1 to 10; nothing for any other number.
  std::optional<std::string> customFieldName(std::int32_t number) const;

 private:
  objc::Ref<ns::Image> headerImage_;
  Names names_;
};
