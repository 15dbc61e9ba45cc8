#pragma once

#include <optional>
#include <string>

#include "Platform/AppKit/ActionCell.h"
#include "Platform/AppKit/Color.h"

namespace ns {

// A text field's state: placeholder, editability, colours and border.
class TextFieldCell : public ActionCell {
 public:
  static objc::Ref<TextFieldCell> make() { return std::make_shared<TextFieldCell>(); }
  OBJC_OBJECT

  const std::optional<std::string>& placeholderString() const { return placeholder_; }
  void setPlaceholderString(std::optional<std::string> placeholder) { placeholder_ = std::move(placeholder); }
  bool isEditable() const { return editable_; }
  // Editable text is selectable too; unselectable text is not editable.
  void setEditable(bool editable);
  bool isSelectable() const { return selectable_; }
  void setSelectable(bool selectable);
  // The system's control text colour until one is set.
  objc::Ref<Color> textColor() const { return textColor_ ? textColor_ : Color::system("controlTextColor"); }
  void setTextColor(const objc::Ref<Color>& color) { textColor_ = color; }
  const objc::Ref<Color>& backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(const objc::Ref<Color>& color) { backgroundColor_ = color; }
  bool isBezeled() const { return bezeled_; }
  void setBezeled(bool bezeled) { bezeled_ = bezeled; }
  bool drawsBackground() const { return drawsBackground_; }
  void setDrawsBackground(bool draws) { drawsBackground_ = draws; }

 private:
  std::optional<std::string> placeholder_;
  bool editable_ = true;
  bool selectable_ = true;
  objc::Ref<Color> textColor_;
  objc::Ref<Color> backgroundColor_;
  bool bezeled_ = true;
  bool drawsBackground_ = true;
};

}  // namespace ns
