#pragma once

#include <string>

#include "Platform/AppKit/Color.h"
#include "Platform/AppKit/Font.h"
#include "Platform/AppKit/View.h"
#include "Platform/Foundation/AttributedString.h"

namespace ns {

// Editable text in a view (NSText): the text, its selection in UTF-16 units, and what typing does.
// A window's field editor is one of these, standing in for the text field being edited.
class Text : public View {
 public:
  static constexpr const char* didBeginEditingNotification = "NSTextDidBeginEditingNotification";
  static constexpr const char* didChangeNotification = "NSTextDidChangeNotification";
  static constexpr const char* didEndEditingNotification = "NSTextDidEndEditingNotification";

  using View::View;
  OBJC_OBJECT

  const std::string& string() const { NS_MAIN_THREAD_ONLY(); return text_; }
  // Replaces the whole text; the caret goes to its end.
  void setString(std::string text);
  std::size_t length() const { NS_MAIN_THREAD_ONLY(); return length_; }
  bool isEditable() const { NS_MAIN_THREAD_ONLY(); return editable_; }
  void setEditable(bool editable);
  bool isSelectable() const { NS_MAIN_THREAD_ONLY(); return selectable_; }
  void setSelectable(bool selectable);
  bool isFieldEditor() const { NS_MAIN_THREAD_ONLY(); return fieldEditor_; }
  void setFieldEditor(bool fieldEditor) { NS_MAIN_THREAD_ONLY(); fieldEditor_ = fieldEditor; }
  // The text colour, the system's text colour until one is set.
  objc::Ref<Color> textColor() const { NS_MAIN_THREAD_ONLY(); return textColor_ ? textColor_ : Color::system("textColor"); }
  void setTextColor(const objc::Ref<Color>& color) { NS_MAIN_THREAD_ONLY(); textColor_ = color; }
  objc::Ref<Font> font() const { NS_MAIN_THREAD_ONLY(); return font_ ? font_ : Font::systemFont(12); }
  void setFont(const objc::Ref<Font>& font) { NS_MAIN_THREAD_ONLY(); font_ = font; }
  // Held weakly; sent textDidBeginEditing:, textDidChange: and textDidEndEditing:.
  objc::Id delegate() const { NS_MAIN_THREAD_ONLY(); return delegate_.lock(); }
  void setDelegate(const objc::Id& delegate) { NS_MAIN_THREAD_ONLY(); delegate_ = delegate; }

  Range selectedRange() const { NS_MAIN_THREAD_ONLY(); return selection_; }
  // Raises NSRangeException for a range past the text.
  void setSelectedRange(Range range);
  void selectAll() { NS_MAIN_THREAD_ONLY(); selection_ = {0, length_}; }
  // What typing does: the text replaces the selection and the caret follows it. Nothing when not
  // editable.
  void insertText(const std::string& text);
  // Raises NSRangeException for a range past the text.
  void replaceCharacters(Range range, const std::string& text);

  // A command of the key bindings, as a key press becomes one. A field editor first offers it to
  // its delegate (textView:doCommandBySelector:, answering whether it took it); what nobody takes
  // the text does itself: deleteBackward: removes the selection or the character before the caret,
  // moveUp: and moveDown: put the caret at the start or end, insertNewline: ends a field editor's
  // edit (elsewhere it types a line break), cancelOperation: travels the responder chain; others
  // do nothing.
  void doCommandBySelector(const std::string& command);

  bool acceptsFirstResponder() const override { NS_MAIN_THREAD_ONLY(); return editable_ || selectable_; }
  // A field editor ends its edit when it gives up the focus.
  bool resignFirstResponder() override;
  // Ends the edit in progress: the end notification when the text is a field editor.
  void endEditing();

 protected:
  // After the text was replaced, by a setter or by typing.
  virtual void didReplaceText() {}
  // Takes the text over from its storage without telling didReplaceText.
  void adoptString(std::string text);

 private:
  void checkRange(Range range, const char* selector) const;
  void edited();
  void notify(const char* notification, const char* delegateSelector);

  std::string text_;
  std::size_t length_ = 0;
  Range selection_;
  bool editable_ = true;
  bool selectable_ = true;
  bool fieldEditor_ = false;
  bool began_ = false;
  objc::Ref<Color> textColor_;
  objc::Ref<Font> font_;
  objc::Weak<objc::Object> delegate_;
};

}  // namespace ns
