/*
 * Makes token pickers and their handlers, and puts a chosen token's text into a text control. The
 * default kind decides between a menu and a popover; a handler is built on such a picker and
 * receives this manager, through which it can store a field's selection before the picker takes
 * the focus and insert the token afterwards. The insertions reject a nil control first, then give
 * the control the focus, then insert at its selection.
 */
#include "CorvixNativeUI/ReplacementTokens/Implementations/VXReplacementTokenUIManagerImplementation.h"

#include <fmt/format.h>

#include "CorvixNativeUI/Desktop/Extensions/AppKit/TextFieldAdditions.h"
#include "CorvixNativeUI/UI/Specialized/ReplacementTokens/Menu/VXReplacementTokensMenuController.h"
#include "CorvixNativeUI/UI/Specialized/ReplacementTokens/Popover/VXReplacementTokensPopoverController.h"
#include "Platform/Foundation/UnicodeText.h"
#include "Platform/ObjC/Exception.h"

namespace {

using M = VXReplacementTokenUIManagerImplementation;

// Called before anything else is touched, so a nil control raises without moving the focus or
// changing text. The selector is passed in so that the message names the method the caller used.
template <class T>
void require(const objc::Ref<T>& value, const char* selector) {
  if (!value)
    throw ns::Exception("NSInvalidArgumentException",
                        fmt::format("-[VXReplacementTokenUIManagerImplementation {}]: the control is nil", selector));
}

// A view outside a window has no first responder to become, so it is left as it is.
void focus(const objc::Ref<ns::View>& view) {
  if (const auto window = view->window()) window->makeFirstResponder(view);
}

}  // namespace

VX_CLASS(VXReplacementTokenUIManagerImplementation,
         .protocols = {"VXReplacementTokenUIManager"},
         .instanceMethods = OBJC_PROTOCOL_METHODS(VXReplacementTokenUIManager, VX_REPLACEMENT_TOKEN_UI_MANAGER_PROTOCOL),
         .classMethods = {{"shared", &M::shared}});

const objc::Ref<M>& M::shared() {
  // Made at the first call; C++ guarantees that a local static is initialised once even when
  // threads race here.
  static const objc::Ref<M> manager = make();
  return manager;
}

void M::setDefaultTokenPickerKind(std::int64_t kind) {
  const auto checked = vx_replacementTokenPickerKind(kind);
  if (!checked)
    throw ns::Exception("NSInvalidArgumentException",
                        fmt::format("-[VXReplacementTokenUIManagerImplementation setDefaultTokenPickerKind:]: {} is "
                                    "not a picker kind",
                                    kind));
  // Reached only with a valid kind, so a refused number leaves the earlier one in place.
  kind_ = *checked;
}

objc::Ref<VXReplacementTokenPicker> M::createDefaultTokenPickerWithTokens(
    const objc::Value& tokens, const objc::Ref<VXReplacementTokenPickerDelegate>& delegate) {
  return kind_ == VXReplacementTokenPickerKind::menu ? createMenuTokenPickerWithTokens(tokens, delegate)
                                                     : createPopoverTokenPickerWithTokens(tokens, delegate);
}

objc::Ref<VXReplacementTokenPicker> M::createMenuTokenPickerWithTokens(
    const objc::Value& tokens, const objc::Ref<VXReplacementTokenPickerDelegate>& delegate) {
  auto picker = VXReplacementTokensMenuController::make(tokens);
  picker->setDelegate(delegate);
  return picker;
}

objc::Ref<VXReplacementTokenPicker> M::createPopoverTokenPickerWithTokens(
    const objc::Value& tokens, const objc::Ref<VXReplacementTokenPickerDelegate>& delegate) {
  auto picker = VXReplacementTokensPopoverController::make(tokens);
  picker->setDelegate(delegate);
  return picker;
}

objc::Ref<VXReplacementTokenPickerHandler> M::createDefaultTokenPickerHandlerWithTokens(const objc::Value& tokens) {
  // The picker starts with a nil delegate because the handler made from it takes that role.
  return createTokenPickerHandlerWithPicker(createDefaultTokenPickerWithTokens(tokens, nullptr));
}

objc::Ref<VXReplacementTokenPickerHandler> M::createTokenPickerHandlerWithPicker(
    const objc::Ref<VXReplacementTokenPicker>& picker) {
  return VXReplacementTokenPickerHandler::make(picker, std::static_pointer_cast<M>(self()));
}

void M::storeSelectedRangeOfTextField(const objc::Ref<ns::TextField>& textField) {
  require(textField, "storeSelectedRangeOfTextField:");
  vx_storeSelectedRange(*textField);
}

void M::insertTokenInTextField(const std::string& token, const objc::Ref<ns::TextField>& textField) {
  require(textField, "insertToken:inTextField:");
  // A field has an editor only while it is being edited, so focusing is what creates one. A field
  // already being edited is not focused again.
  if (!textField->currentEditor()) focus(textField);
  // Asked for again because the focus call may just have created the editor; it is still null for
  // a field without a window.
  const auto editor = textField->currentEditor();
  const auto& current = editor ? editor->string() : textField->stringValue();
  // The range passed here is the fallback when no selection was remembered: an empty one at the
  // end of the text. It is counted in UTF-16 units, as text ranges are, so "ab" with one emoji
  // ends at 4, not at its 6 UTF-8 bytes.
  vx_restoreSelectedRange(*textField, ns::Range{ns::text::utf16Length(current), 0});
  // Inserting through the editor replaces the selection just restored: with {2, 2} in "abcdef",
  // "X" gives "abXef".
  if (editor)
    editor->insertText(token);
  else if (textField->isEditable())
    // Not in a window, so never edited: the text goes at the end, where the caret would be.
    textField->setStringValue(textField->stringValue() + token);
}

void M::insertTokenInTextView(const std::string& token, const objc::Ref<ns::TextView>& textView) {
  require(textView, "insertToken:inTextView:");
  focus(textView);
  // The selection is read after the focus has moved, so the token replaces what is selected at
  // that moment.
  textView->insertText(token, textView->selectedRange());
}

void M::insertTokenInText(const std::string& token, const objc::Ref<ns::Text>& text) {
  require(text, "insertToken:inText:");
  focus(text);
  text->insertText(token);
}
