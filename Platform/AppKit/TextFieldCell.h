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

  const std::optional<std::string>& placeholderString() const { NS_MAIN_THREAD_ONLY(); return placeholder_; }
  void setPlaceholderString(std::optional<std::string> placeholder) { NS_MAIN_THREAD_ONLY(); placeholder_ = std::move(placeholder); }
  bool isEditable() const { NS_MAIN_THREAD_ONLY(); return editable_; }
  // Editable text is selectable too; unselectable text is not editable.
  void setEditable(bool editable);
  bool isSelectable() const { NS_MAIN_THREAD_ONLY(); return selectable_; }
  void setSelectable(bool selectable);
  // The system's control text colour until one is set.
  objc::Ref<Color> textColor() const { NS_MAIN_THREAD_ONLY(); return textColor_ ? textColor_ : Color::system("controlTextColor"); }
  void setTextColor(const objc::Ref<Color>& color) { NS_MAIN_THREAD_ONLY(); textColor_ = color; }
  const objc::Ref<Color>& backgroundColor() const { NS_MAIN_THREAD_ONLY(); return backgroundColor_; }
  void setBackgroundColor(const objc::Ref<Color>& color) { NS_MAIN_THREAD_ONLY(); backgroundColor_ = color; }
  bool isBezeled() const { NS_MAIN_THREAD_ONLY(); return bezeled_; }
  void setBezeled(bool bezeled) { NS_MAIN_THREAD_ONLY(); bezeled_ = bezeled; }
  bool drawsBackground() const { NS_MAIN_THREAD_ONLY(); return drawsBackground_; }
  void setDrawsBackground(bool draws) { NS_MAIN_THREAD_ONLY(); drawsBackground_ = draws; }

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
