#pragma once

#include "Platform/AppKit/Control.h"
#include "Platform/AppKit/Text.h"
#include "Platform/AppKit/TextFieldCell.h"
#include "Platform/Foundation/Notification.h"

namespace ns {

class KeyedArchiver;
class KeyedUnarchiver;

// A one-line text field or label (NSTextField). Its state lives in its NSTextFieldCell; while it
// is being edited, the window's field editor holds the text and is the first responder, with the
// field as its delegate; the text comes back to the field when the edit ends.
class TextField : public Control {
 public:
  static constexpr const char* didBeginEditingNotification = "NSControlTextDidBeginEditingNotification";
  static constexpr const char* didChangeNotification = "NSControlTextDidChangeNotification";
  static constexpr const char* didEndEditingNotification = "NSControlTextDidEndEditingNotification";

  explicit TextField(Rect frame = {}, objc::Ref<TextFieldCell> cell = TextFieldCell::make())
      : Control(frame, std::move(cell)) {}
  static objc::Ref<TextField> make(Rect frame = {}) { return std::make_shared<TextField>(frame); }
  // A label: neither editable nor selectable, without border or background.
  static objc::Ref<TextField> makeLabel(std::string text);
  static objc::Ref<TextField> makeWithString(std::string text);
  OBJC_OBJECT

  objc::Ref<TextFieldCell> textFieldCell() const { NS_MAIN_THREAD_ONLY(); return std::static_pointer_cast<TextFieldCell>(cell()); }
  // A text field's cell is a text field cell.
  void setCell(objc::Ref<Cell> cell) override;

  // While editing, the field editor shows the new text too.
  void setStringValue(std::string value) override;
  objc::Ref<AttributedString> attributedStringValue() const { NS_MAIN_THREAD_ONLY(); return textFieldCell()->attributedStringValue(); }
  // While editing, the field editor shows the new text too.
  void setAttributedStringValue(const objc::Ref<AttributedString>& text);
  // What the user sees of the text: on one line cut at its tail with "…" when the cell truncates
  // its tail and the text is wider than the field within the cell's margins.
  virtual std::string displayedString() const;
  const std::optional<std::string>& placeholderString() const { NS_MAIN_THREAD_ONLY(); return textFieldCell()->placeholderString(); }
  virtual void setPlaceholderString(std::optional<std::string> text) { NS_MAIN_THREAD_ONLY(); textFieldCell()->setPlaceholderString(std::move(text)); }
  const objc::Ref<AttributedString>& placeholderAttributedString() const { NS_MAIN_THREAD_ONLY(); return textFieldCell()->placeholderAttributedString(); }
  virtual void setPlaceholderAttributedString(const objc::Ref<AttributedString>& text) { NS_MAIN_THREAD_ONLY(); textFieldCell()->setPlaceholderAttributedString(text); }
  bool usesSingleLineMode() const { NS_MAIN_THREAD_ONLY(); return textFieldCell()->usesSingleLineMode(); }
  void setUsesSingleLineMode(bool single) { NS_MAIN_THREAD_ONLY(); textFieldCell()->setUsesSingleLineMode(single); }
  bool isEditable() const { NS_MAIN_THREAD_ONLY(); return textFieldCell()->isEditable(); }
  virtual void setEditable(bool editable) { NS_MAIN_THREAD_ONLY(); textFieldCell()->setEditable(editable); }
  bool isSelectable() const { NS_MAIN_THREAD_ONLY(); return textFieldCell()->isSelectable(); }
  void setSelectable(bool selectable) { NS_MAIN_THREAD_ONLY(); textFieldCell()->setSelectable(selectable); }
  objc::Ref<Color> textColor() const { NS_MAIN_THREAD_ONLY(); return textFieldCell()->textColor(); }
  void setTextColor(const objc::Ref<Color>& color) { NS_MAIN_THREAD_ONLY(); textFieldCell()->setTextColor(color); }
  const objc::Ref<Color>& backgroundColor() const { NS_MAIN_THREAD_ONLY(); return textFieldCell()->backgroundColor(); }
  void setBackgroundColor(const objc::Ref<Color>& color) { NS_MAIN_THREAD_ONLY(); textFieldCell()->setBackgroundColor(color); }
  bool isBezeled() const { NS_MAIN_THREAD_ONLY(); return textFieldCell()->isBezeled(); }
  void setBezeled(bool bezeled) { NS_MAIN_THREAD_ONLY(); textFieldCell()->setBezeled(bezeled); }
  bool isBordered() const { NS_MAIN_THREAD_ONLY(); return textFieldCell()->isBordered(); }
  void setBordered(bool bordered) { NS_MAIN_THREAD_ONLY(); textFieldCell()->setBordered(bordered); }
  bool drawsBackground() const { NS_MAIN_THREAD_ONLY(); return textFieldCell()->drawsBackground(); }
  void setDrawsBackground(bool draws) { NS_MAIN_THREAD_ONLY(); textFieldCell()->setDrawsBackground(draws); }

  // Archiving keeps the frame and the cell; decoding takes both, a missing or foreign cell giving a
  // plain text field cell.
  virtual void encodeWithCoder(KeyedArchiver& coder) const;
  virtual void initWithCoder(KeyedUnarchiver& coder);

  // The text on one line in the field's font, with the cell's margins.
  Size fittingSize() const override;

  // Held weakly; sent the NSTextFieldDelegate selectors it answers.
  objc::Id delegate() const { NS_MAIN_THREAD_ONLY(); return delegate_.lock(); }
  void setDelegate(const objc::Id& delegate) { NS_MAIN_THREAD_ONLY(); delegate_ = delegate; }

  // The field editor while this field is being edited, else nothing.
  objc::Ref<Text> currentEditor() const;
  bool acceptsFirstResponder() const override { NS_MAIN_THREAD_ONLY(); return !refusesFirstResponder() && isEnabled() && isSelectable(); }

  // Called by the window as its field editor starts and stops standing in for this field.
  virtual void beginEditing(const objc::Ref<Text>& editor);
  // The field editor's delegate messages.
  void textDidBeginEditing(const objc::Ref<Notification>& notification);
  void textDidChange(const objc::Ref<Notification>& notification);
  void textDidEndEditing(const objc::Ref<Notification>& notification);
  // Offers the field editor's command to the delegate (control:textView:doCommandBySelector:);
  // whether it took it.
  bool textViewDoCommandBySelector(const objc::Ref<Text>& editor, const std::string& command);

 private:
  void notify(const char* notification, const char* delegateSelector, const objc::Ref<Text>& editor);

  objc::Weak<objc::Object> delegate_;
};

}  // namespace ns
