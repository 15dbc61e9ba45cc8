/*
 * Implements editable text: its storage, its selection, the editing commands and the notifications
 * they cause. The text is kept as UTF-8 while lengths and ranges count UTF-16 units, so text_,
 * length_ and selection_ must change together. Typing and deleting go through replaceCharacters
 * and then edited, which reports to the delegate; setString and direct calls of replaceCharacters
 * change the text without those notifications.
 */
#include "Platform/AppKit/Text.h"

#include <unicode/unistr.h>

#include <fmt/format.h>

#include "Platform/AppKit/DelegateNotification.h"
#include "Platform/Foundation/UnicodeText.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

// Text arguments are optional because a message may carry nil, which is taken as empty text.
std::vector<objc::MethodDef> textMethods() {
  using T = Text;
  return {
      {"string", &T::string},
      {"setString:", [](T& t, const std::optional<std::string>& text) { t.setString(text.value_or("")); }},
      {"isEditable", &T::isEditable},
      {"setEditable:", &T::setEditable},
      {"isSelectable", &T::isSelectable},
      {"setSelectable:", &T::setSelectable},
      {"isFieldEditor", &T::isFieldEditor},
      {"setFieldEditor:", &T::setFieldEditor},
      {"textColor", &T::textColor},
      {"setTextColor:", &T::setTextColor},
      {"font", &T::font},
      {"setFont:", &T::setFont},
      {"delegate", &T::delegate},
      {"setDelegate:", &T::setDelegate},
      {"selectedRange", &T::selectedRange},
      {"setSelectedRange:", &T::setSelectedRange},
      {"selectAll:", [](T& t, const objc::Value&) { t.selectAll(); }},
      {"insertText:", [](T& t, const std::optional<std::string>& text) { t.insertText(text.value_or("")); }},
      {"doCommandBySelector:", &T::doCommandBySelector},
      {"replaceCharactersInRange:withString:",
       [](T& t, Range range, const std::optional<std::string>& text) { t.replaceCharacters(range, text.value_or("")); }},
  };
}

}  // namespace

OBJC_CLASS(Text, "NSText", .alloc = objc::allocate<Text>, .superclass = "NSView", .instanceMethods = textMethods());

void Text::setString(std::string text) {
  NS_MAIN_THREAD_ONLY();
  adoptString(std::move(text));
  // Called once text, length and selection agree, so an override can read all three.
  didReplaceText();
}

void Text::adoptString(std::string text) {
  NS_MAIN_THREAD_ONLY();
  text_ = std::move(text);
  length_ = text::utf16Length(text_);
  selection_ = {length_, 0};
}

// Editable text is always selectable: switching editing on switches selection on, and
// setSelectable(false) switches editing off. Switching editing off leaves the text selectable.
void Text::setEditable(bool editable) {
  NS_MAIN_THREAD_ONLY();
  editable_ = editable;
  if (editable) selectable_ = true;
}

void Text::setSelectable(bool selectable) {
  NS_MAIN_THREAD_ONLY();
  selectable_ = selectable;
  if (!selectable) editable_ = false;
}

void Text::checkRange(Range range, const char* selector) const {
  NS_MAIN_THREAD_ONLY();
  // The location is tested first so that the unsigned subtraction cannot wrap, and no sum is
  // formed that could overflow. With length 5, {5, 0} and {3, 2} pass and {3, 3} raises.
  if (range.location > length_ || range.length > length_ - range.location)
    throw Exception("NSRangeException", fmt::format("-[{} {}]: range {{{}, {}}} out of bounds; string length {}",
                                                    objcClass().name(), selector, range.location, range.length, length_));
}

void Text::setSelectedRange(Range range) {
  NS_MAIN_THREAD_ONLY();
  checkRange(range, "setSelectedRange:");
  selection_ = range;
}

void Text::replaceCharacters(Range range, const std::string& text) {
  NS_MAIN_THREAD_ONLY();
  checkRange(range, "replaceCharactersInRange:withString:");
  // Ranges count UTF-16 units, which are not byte offsets in text_, so the edit is made on a
  // UTF-16 copy and converted back.
  auto units = icu::UnicodeString::fromUTF8(text_);
  const auto inserted = icu::UnicodeString::fromUTF8(text);
  units.replace(static_cast<std::int32_t>(range.location), static_cast<std::int32_t>(range.length), inserted);
  std::string result;
  units.toUTF8String(result);
  text_ = std::move(result);
  length_ = static_cast<std::size_t>(units.length());
  // The caret lands behind the inserted text: replacing {1, 2} with three units puts it at 4.
  selection_ = {range.location + static_cast<std::size_t>(inserted.length()), 0};
  didReplaceText();
}

void Text::insertText(const std::string& text) {
  NS_MAIN_THREAD_ONLY();
  if (!editable_) return;
  replaceCharacters(selection_, text);
  edited();
}

void Text::doCommandBySelector(const std::string& command) {
  NS_MAIN_THREAD_ONLY();
  // Delegate code runs below and could drop the last reference to this text.
  const auto keep = self();
  if (const auto d = delegate(); fieldEditor_ && d && objc::respondsToSelector(objc::Value(d), "textView:doCommandBySelector:") &&
                                 objc::send<bool>(objc::Value(d), "textView:doCommandBySelector:", self(), command))
    return;
  if (command == "deleteBackward:") {
    if (!editable_) return;
    Range range = selection_;
    if (range.length == 0) {
      if (range.location == 0) return;
      const auto units = icu::UnicodeString::fromUTF8(text_);
      // Steps back one whole code point, so a surrogate pair is not split: with the caret at 3
      // behind a letter and an emoji, start is 1 and the range {1, 2}.
      const auto start = static_cast<std::size_t>(units.moveIndex32(static_cast<std::int32_t>(range.location), -1));
      range = {start, range.location - start};
    }
    replaceCharacters(range, "");
    edited();
  } else if (command == "moveUp:") {
    selection_ = {0, 0};
  } else if (command == "moveDown:") {
    selection_ = {length_, 0};
  } else if (command == "insertNewline:") {
    if (fieldEditor_)
      endEditing();
    else
      insertText("\n");
  } else if (command == "cancelOperation:") {
    if (const auto next = nextResponder()) next->tryToPerform("cancelOperation:", objc::Value(self()));
  }
}

// The begin notification precedes the first change of an edit and is not repeated until endEditing
// resets began_.
void Text::edited() {
  NS_MAIN_THREAD_ONLY();
  if (!began_) {
    began_ = true;
    notify(didBeginEditingNotification, "textDidBeginEditing:");
  }
  notify(didChangeNotification, "textDidChange:");
}

bool Text::resignFirstResponder() {
  NS_MAIN_THREAD_ONLY();
  if (fieldEditor_) endEditing();
  return true;
}

// Posts the end even if nothing was typed. The flag is cleared first, so typing done by a listener
// starts a new edit. There is no test for a field editor here; the callers above make it.
void Text::endEditing() {
  NS_MAIN_THREAD_ONLY();
  began_ = false;
  notify(didEndEditingNotification, "textDidEndEditing:");
}

void Text::notify(const char* notification, const char* delegateSelector) {
  NS_MAIN_THREAD_ONLY();
  postNotificationToDelegate(self(), delegate(), notification, delegateSelector);
}

}  // namespace ns
