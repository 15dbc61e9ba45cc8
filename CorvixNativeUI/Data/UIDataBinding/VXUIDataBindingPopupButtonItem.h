#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Platform/AppKit/Image.h"

// One entry of a pop-up button built by its binding: a title, an optional tool tip and image, whether
// it can be chosen, and the stored numbers it stands for (the first is the one a save writes). An item
// titled "-" is a separator. Immutable.
class VXUIDataBindingPopupButtonItem final : public objc::Object {
 public:
  static constexpr const char* separatorTitle = "-";

  VXUIDataBindingPopupButtonItem() = default;
  static objc::Ref<VXUIDataBindingPopupButtonItem> make(std::string title, std::optional<std::string> tooltip = {},
                                                        objc::Ref<ns::Image> image = nullptr, bool isEnabled = true,
                                                        std::vector<std::int32_t> indexes = {});
  static const objc::Ref<VXUIDataBindingPopupButtonItem>& separator();
  OBJC_OBJECT

  // The runtime's initWithTitle:tooltip:image:isEnabled:indexes: on an allocated instance; the other
  // initializers pass through it.
  void initWithTitle(std::string title, std::optional<std::string> tooltip, objc::Ref<ns::Image> image, bool isEnabled,
                     std::vector<std::int32_t> indexes);

  bool isSeparator() const { return title_ == separatorTitle; }
  const std::string& title() const { return title_; }
  const std::optional<std::string>& tooltip() const { return tooltip_; }
  const objc::Ref<ns::Image>& image() const { return image_; }
  bool isEnabled() const { return enabled_; }
  const std::vector<std::int32_t>& indexes() const { return indexes_; }

 private:
  std::string title_;
  std::optional<std::string> tooltip_;
  objc::Ref<ns::Image> image_;
  bool enabled_ = true;
  std::vector<std::int32_t> indexes_;
};
