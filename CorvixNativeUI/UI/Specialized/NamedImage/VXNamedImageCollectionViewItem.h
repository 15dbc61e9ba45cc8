#pragma once

#include <optional>
#include <string>

#include "Platform/AppKit/CollectionViewItem.h"
#include "Platform/AppKit/Color.h"

// One cell of the icon library: shows a named image with its title as tooltip, draws a border
// while selected, and keeps the named image's selected flag in step, telling the grid's delegate
// when it became the selected one.
class VXNamedImageCollectionViewItem final : public ns::CollectionViewItem {
 public:
  static constexpr const char* interfaceFileName = "VXNamedImageCollectionViewItem";

  static objc::Ref<VXNamedImageCollectionViewItem> make() { return std::make_shared<VXNamedImageCollectionViewItem>(); }
  OBJC_OBJECT

  std::optional<std::string> nibName() const override { return std::string(interfaceFileName); }
  void loadView() override;
  void setRepresentedObject(objc::Value object);
  void setSelected(bool selected) override;

  const objc::Ref<ns::Color>& selectedItemBorderColor() const { return selectedItemBorderColor_; }
  double selectedItemBorderWidth() const { return selectedItemBorderWidth_; }
  double selectedItemCornerRadius() const { return selectedItemCornerRadius_; }

 private:
  objc::Ref<ns::Color> selectedItemBorderColor_ = ns::Color::system("controlAccentColor");
  double selectedItemBorderWidth_ = 2.0;
  double selectedItemCornerRadius_ = 4.0;
};
