#pragma once

#include <optional>
#include <string>

#include "Platform/AppKit/ActionCell.h"
#include "Platform/AppKit/Color.h"
#include "Platform/AppKit/Geometry.h"
#include "Platform/Foundation/AttributedString.h"

namespace ns {

// A text field's state: placeholder, editability, colours and border, and the attributed form of
// its text when one was given.
class TextFieldCell : public ActionCell {
 public:
  static objc::Ref<TextFieldCell> make() { return std::make_shared<TextFieldCell>(); }
  OBJC_OBJECT

  // A plain text drops the attributed form.
  void setStringValue(std::string value) override;
  // The attributed text given, else the plain text in the cell's font.
  objc::Ref<AttributedString> attributedStringValue() const override;
  // Also sets the plain text; nil empties both.
  void setAttributedStringValue(const objc::Ref<AttributedString>& text) override;
  const std::optional<std::string>& placeholderString() const { NS_MAIN_THREAD_ONLY(); return placeholder_; }
  void setPlaceholderString(std::optional<std::string> placeholder) { NS_MAIN_THREAD_ONLY(); placeholder_ = std::move(placeholder); }
  const objc::Ref<AttributedString>& placeholderAttributedString() const { NS_MAIN_THREAD_ONLY(); return placeholderAttributed_; }
  void setPlaceholderAttributedString(const objc::Ref<AttributedString>& placeholder) { NS_MAIN_THREAD_ONLY(); placeholderAttributed_ = placeholder; }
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
  bool isBordered() const { NS_MAIN_THREAD_ONLY(); return bordered_; }
  void setBordered(bool bordered) { NS_MAIN_THREAD_ONLY(); bordered_ = bordered; }
  bool wraps() const { NS_MAIN_THREAD_ONLY(); return wraps_; }
  void setWraps(bool wraps) { NS_MAIN_THREAD_ONLY(); wraps_ = wraps; }
  bool usesSingleLineMode() const { NS_MAIN_THREAD_ONLY(); return usesSingleLineMode_; }
  void setUsesSingleLineMode(bool single) { NS_MAIN_THREAD_ONLY(); usesSingleLineMode_ = single; }
  // The size the text needs in the cell's font, with its margins: wrapped at the width of the
  // bounds when the cell wraps and is not single-line, else on one line.
  Size cellSizeForBounds(Rect bounds) const;
  // Where the text goes: the bounds less the margins (two points each side, one above and below).
  virtual Rect titleRectForBounds(Rect bounds) const;

  // What the user sees of the text.
  virtual std::string displayedString() const { NS_MAIN_THREAD_ONLY(); return stringValue(); }
  // The bounds less the cell's margins: two points left and right, one at the top.
  Rect drawingRectForBounds(Rect bounds) const override;
  // The background when the cell draws one in its colour, then the interior.
  void drawWithFrame(Rect frame, const objc::Ref<View>& view) override;
  // The displayed text (the placeholder when there is none) from the top of the drawing
  // rectangle: wrapped when the cell wraps, else on one line.
  void drawInteriorWithFrame(Rect frame, const objc::Ref<View>& view) override;
  void setUpFieldEditorAttributes(Text& editor) const override;
  // The placeholder is archived as text only.
  void encodeWithCoder(KeyedArchiver& coder) const override;
  void initWithCoder(KeyedUnarchiver& coder) override;
  // What the user sees of the text in the frame: on one line with tail truncation ("…") when the
  // cell truncates its tail and does not wrap, else whole.
  std::string displayedString(Rect frame) const;
  void copyState(const Cell& other) override;

 private:
  objc::Ref<AttributedString> attributed_;
  std::optional<std::string> placeholder_;
  objc::Ref<AttributedString> placeholderAttributed_;
  bool editable_ = true;
  bool selectable_ = true;
  objc::Ref<Color> textColor_;
  objc::Ref<Color> backgroundColor_;
  bool bezeled_ = true;
  bool drawsBackground_ = true;
  bool bordered_ = false;
  bool wraps_ = false;
  bool usesSingleLineMode_ = false;
};

}  // namespace ns
