/*
 * Implements an editable text field or label as a thin control over its cell, and exposes it to
 * the Objective-C runtime through selector tables. Text moves in a loop: beginEditing copies the
 * field's text, font and colour into the editor, currentEditor recognises that editor by its
 * delegate, and textDidEndEditing copies the typed text back. In between, the two text setters
 * write to the editor as well as the cell, so that they agree. The editor's begin, change and end
 * messages go through notify to observers and then to the delegate.
 */
#include "Platform/AppKit/TextField.h"

#include <algorithm>
#include <cmath>

#include "Platform/AppKit/StringDrawing.h"
#include "Platform/AppKit/TextLayout.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/KeyedUnarchiver.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

// These names must match the selectors that notify and textViewDoCommandBySelector send.
const objc::ProtocolRegistration delegateProtocol{{
    .name = "NSTextFieldDelegate",
    .selectors = {"controlTextDidBeginEditing:", "controlTextDidChange:", "controlTextDidEndEditing:",
                  "control:textView:doCommandBySelector:"},
}};

// The field editor that posted the notification.
objc::Ref<Text> editorOf(const objc::Ref<Notification>& notification) {
  // Yields null for a null notification, for one without an object, and for an object that is not
  // a Text.
  const objc::Id* object = notification ? notification->object().object() : nullptr;
  return object ? std::dynamic_pointer_cast<Text>(*object) : nullptr;
}

// Maps selectors to members. Lambdas stand where an argument may be nil: a nil string value
// becomes empty text, a nil placeholder stays "no placeholder", and a nil coder is ignored because
// the member takes a reference.
std::vector<objc::MethodDef> textFieldMethods() {
  using F = TextField;
  return {
      {"setStringValue:", [](F& f, const std::optional<std::string>& text) { f.setStringValue(text.value_or("")); }},
      {"placeholderString", &F::placeholderString},
      {"setPlaceholderString:", [](F& f, const std::optional<std::string>& text) { f.setPlaceholderString(text); }},
      {"placeholderAttributedString", &F::placeholderAttributedString},
      {"setPlaceholderAttributedString:",
       [](F& f, const objc::Ref<AttributedString>& text) { f.setPlaceholderAttributedString(text); }},
      {"usesSingleLineMode", &F::usesSingleLineMode},
      {"setUsesSingleLineMode:", &F::setUsesSingleLineMode},
      {"encodeWithCoder:",
       [](const F& f, const objc::Ref<KeyedArchiver>& coder) {
         if (coder) f.encodeWithCoder(*coder);
       }},
      {"initWithCoder:",
       [](F& f, const objc::Ref<KeyedUnarchiver>& coder) {
         if (coder) f.initWithCoder(*coder);
       }},
      {"isEditable", &F::isEditable},
      {"setEditable:", &F::setEditable},
      {"isSelectable", &F::isSelectable},
      {"setSelectable:", &F::setSelectable},
      {"textColor", &F::textColor},
      {"setTextColor:", &F::setTextColor},
      {"attributedStringValue", &F::attributedStringValue},
      {"setAttributedStringValue:", &F::setAttributedStringValue},
      {"backgroundColor", &F::backgroundColor},
      {"setBackgroundColor:", &F::setBackgroundColor},
      {"isBezeled", &F::isBezeled},
      {"setBezeled:", &F::setBezeled},
      {"isBordered", &F::isBordered},
      {"setBordered:", &F::setBordered},
      {"drawsBackground", &F::drawsBackground},
      {"setDrawsBackground:", &F::setDrawsBackground},
      {"delegate", &F::delegate},
      {"setDelegate:", &F::setDelegate},
      {"currentEditor", &F::currentEditor},
      {"textDidBeginEditing:", &F::textDidBeginEditing},
      {"textDidChange:", &F::textDidChange},
      {"textDidEndEditing:", &F::textDidEndEditing},
      {"textView:doCommandBySelector:", &F::textViewDoCommandBySelector},
  };
}

std::vector<objc::ClassMethodDef> textFieldClassMethods() {
  return {
      {"cellClass", []() { return objc::Value(objc::getClass("NSTextFieldCell")); }},
      {"labelWithString:", [](const std::optional<std::string>& text) { return TextField::makeLabel(text.value_or("")); }},
      {"textFieldWithString:",
       [](const std::optional<std::string>& text) { return TextField::makeWithString(text.value_or("")); }},
  };
}

}  // namespace

// Selectors absent from these tables, such as setAlignment:, are left to the NSControl superclass.
OBJC_CLASS(TextField, "NSTextField",
           .alloc = objc::allocate<TextField>,
           .superclass = "NSControl",
           .instanceMethods = textFieldMethods(),
           .classMethods = textFieldClassMethods());

objc::Ref<TextField> TextField::makeLabel(std::string text) {
  auto label = make();
  label->setStringValue(std::move(text));
  // This clears editability too, since the cell does not keep unselectable text editable; it also
  // makes acceptsFirstResponder refuse the focus.
  label->setSelectable(false);
  label->textFieldCell()->setBezeled(false);
  label->textFieldCell()->setDrawsBackground(false);
  return label;
}

objc::Ref<TextField> TextField::makeWithString(std::string text) {
  auto field = make();
  field->setStringValue(std::move(text));
  return field;
}

// Keeps the invariant that textFieldCell relies on for its unchecked static cast: the cell is a
// TextFieldCell. Null is replaced by a new default cell, while a cell of another kind is fatal.
void TextField::setCell(objc::Ref<Cell> cell) {
  NS_MAIN_THREAD_ONLY();
  if (!cell) cell = TextFieldCell::make();
  if (!std::dynamic_pointer_cast<TextFieldCell>(cell)) fatal("NSTextField: a text field's cell must be an NSTextFieldCell");
  Control::setCell(std::move(cell));
}

namespace {

constexpr const char* frameKey = "NSFrame";
constexpr const char* cellKey = "NSCell";

}  // namespace

void TextField::encodeWithCoder(KeyedArchiver& coder) const {
  NS_MAIN_THREAD_ONLY();
  const Rect f = frame();
  // The frame is stored as four numbers in the order x, y, width, height, which initWithCoder
  // reads back by position.
  coder.encodeObject(objc::Value(objc::Array{f.origin.x, f.origin.y, f.size.width, f.size.height}), frameKey);
  coder.encodeObject(objc::Value(cell()), cellKey);
}

void TextField::initWithCoder(KeyedUnarchiver& coder) {
  NS_MAIN_THREAD_ONLY();
  const auto frameValue = coder.decodeObject(frameKey);
  // The frame is taken only from an array of exactly four finite numbers. With three entries, a
  // string among them or a NaN, the field keeps the frame it already has.
  if (const auto* numbers = frameValue.array();
      numbers && numbers->size() == 4 &&
      std::ranges::all_of(*numbers, [](const objc::Value& n) { return n.isNumber() && std::isfinite(n.doubleValue()); }))
    setFrame({(*numbers)[0].doubleValue(), (*numbers)[1].doubleValue(), (*numbers)[2].doubleValue(),
              (*numbers)[3].doubleValue()});
  const auto decoded = coder.decodeObject(cellKey);
  const objc::Id* object = decoded.object();
  auto cell = object ? std::dynamic_pointer_cast<TextFieldCell>(*object) : nullptr;
  // Decoding installs a cell in either case, so settings held by an earlier cell do not survive
  // it.
  setCell(cell ? cell : TextFieldCell::make());
}

void TextField::setStringValue(std::string value) {
  NS_MAIN_THREAD_ONLY();
  // The editor must get the text as well: when the edit ends its string is copied back, and would
  // otherwise overwrite the value set here. The string is copied to the editor before it is moved
  // into the cell.
  if (const auto editor = currentEditor()) editor->setString(value);
  Control::setStringValue(std::move(value));
}

void TextField::setAttributedStringValue(const objc::Ref<AttributedString>& text) {
  NS_MAIN_THREAD_ONLY();
  // The editor receives the characters only; the attributes go to the cell below.
  if (const auto editor = currentEditor()) editor->setString(text ? text->string() : "");
  textFieldCell()->setAttributedStringValue(text);
}

std::string TextField::displayedString() const {
  NS_MAIN_THREAD_ONLY();
  return textFieldCell()->displayedString(frame());
}

// A window's editor passes from field to field, so being first responder and a field editor is not
// enough: its delegate must also be this very field. Without a window there is no editor.
objc::Ref<Text> TextField::currentEditor() const {
  NS_MAIN_THREAD_ONLY();
  const auto w = window();
  if (!w) return nullptr;
  const auto editor = std::dynamic_pointer_cast<Text>(w->firstResponder());
  if (!editor || !editor->isFieldEditor() || editor->delegate().get() != this) return nullptr;
  return editor;
}

// Loads the editor with this field's state. Since the same editor may have served another field,
// text, font, colour and both flags are all set afresh, and the cell then adds its own attributes.
// Selecting comes last because it must cover the new text; with "abc" the selection is {0, 3}.
void TextField::beginEditing(const objc::Ref<Text>& editor) {
  NS_MAIN_THREAD_ONLY();
  editor->setDelegate(self());
  editor->setString(stringValue());
  editor->setFont(font());
  editor->setTextColor(textColor());
  editor->setEditable(isEditable());
  editor->setSelectable(isSelectable());
  textFieldCell()->setUpFieldEditorAttributes(*editor);
  editor->selectAll();
}

void TextField::textDidBeginEditing(const objc::Ref<Notification>& notification) {
  NS_MAIN_THREAD_ONLY();
  notify(didBeginEditingNotification, "controlTextDidBeginEditing:", editorOf(notification));
}

void TextField::textDidChange(const objc::Ref<Notification>& notification) {
  NS_MAIN_THREAD_ONLY();
  notify(didChangeNotification, "controlTextDidChange:", editorOf(notification));
}

void TextField::textDidEndEditing(const objc::Ref<Notification>& notification) {
  NS_MAIN_THREAD_ONLY();
  const auto editor = editorOf(notification);
  // The text is committed before notify runs, so observers and the delegate already read the new
  // value. The base setter is called directly because the text comes from the editor and need not
  // be written back to it.
  if (editor) Control::setStringValue(editor->string());
  notify(didEndEditingNotification, "controlTextDidEndEditing:", editor);
}

// A false result leaves the command to the editor. That is the answer when there is no delegate,
// when it lacks the selector, or when it declines.
bool TextField::textViewDoCommandBySelector(const objc::Ref<Text>& editor, const std::string& command) {
  NS_MAIN_THREAD_ONLY();
  const auto d = delegate();
  if (!d || !objc::respondsToSelector(objc::Value(d), "control:textView:doCommandBySelector:")) return false;
  return objc::send<bool>(objc::Value(d), "control:textView:doCommandBySelector:", self(), editor, command);
}

// Posts to the notification centre first, then sends the same notification object to the delegate
// if it answers the selector. The delegate is looked up after posting, so a change made by an
// observer takes effect at once. The editor is added to the user info when there is one.
void TextField::notify(const char* notification, const char* delegateSelector, const objc::Ref<Text>& editor) {
  NS_MAIN_THREAD_ONLY();
  objc::Dictionary info;
  if (editor) info.emplace("NSFieldEditor", objc::Value(editor));
  const auto n = Notification::make(notification, objc::Value(self()), std::move(info));
  NotificationCenter::defaultCenter()->post(n);
  if (const auto d = delegate(); d && objc::respondsToSelector(objc::Value(d), delegateSelector))
    objc::send<void>(objc::Value(d), delegateSelector, n);
}

}  // namespace ns

namespace ns {


Size TextField::fittingSize() const {
  NS_MAIN_THREAD_ONLY();
  // Sizes are rounded up before the margins are added, so a fraction of a point does not clip the
  // text: 40.3 by 13.1 gives 41 + 4 = 45 by 14 + 2 = 16.
  const Size text = StringDrawing::size(stringValue(), objc::Dictionary{{"NSFont", objc::Value(font())}});
  // The cell's two-point margins on each side, and one above and below.
  return {std::ceil(text.width) + 4, std::ceil(text.height) + 2};
}

}  // namespace ns
