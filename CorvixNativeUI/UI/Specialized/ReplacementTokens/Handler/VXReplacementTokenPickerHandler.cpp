/*
 * Carries a chosen token from a picker into the text that was being edited. A show method records
 * the target in targetView_ and then opens the picker; the picker later calls back through the
 * delegate method, which picks the insertion call by the target's type. The picker and the UI
 * manager are set once by initWithPicker, which has to run before any show method, since these use
 * picker_ unchecked.
 */
#include "CorvixNativeUI/UI/Specialized/ReplacementTokens/Handler/VXReplacementTokenPickerHandler.h"

#include <fmt/format.h>

#include "CorvixNativeUI/Desktop/Extensions/AppKit/TextFieldAdditions.h"
#include "CorvixNativeUI/Desktop/Extensions/AppKit/WindowAdditions.h"
#include "Platform/AppKit/Beep.h"
#include "Platform/ObjC/Exception.h"

namespace {

using H = VXReplacementTokenPickerHandler;

// The text names the selector and the argument, for example "-[VXReplacementTokenPickerHandler
// showForTargetText:relativeToView:]: the text is nil".
template <class T>
void require(const objc::Ref<T>& value, const char* selector, const char* what) {
  if (!value)
    throw ns::Exception("NSInvalidArgumentException", fmt::format("-[VXReplacementTokenPickerHandler {}]: {} is nil", selector, what));
}

// Starts from the delegate protocol's own methods and adds the handler's. A selector has one colon
// per parameter, so "initWithPicker:uiManager:" pairs with a method of two parameters; keep both
// sides in step when a signature changes.
std::vector<objc::MethodDef> handlerMethods() {
  auto methods = OBJC_PROTOCOL_METHODS(VXReplacementTokenPickerDelegate, VX_REPLACEMENT_TOKEN_PICKER_DELEGATE_PROTOCOL);
  methods.insert(methods.end(), {
                                    objc::unavailableInit(),
                                    {"initWithPicker:uiManager:", &H::initWithPicker},
                                    {"picker", &H::picker},
                                    {"uiManager", &H::uiManager},
                                    {"targetView", &H::targetView},
                                    {"setTargetView:", &H::setTargetView},
                                    {"showForTargetTextField:relativeToView:", &H::showForTargetTextField},
                                    {"showForTargetTextView:relativeToView:", &H::showForTargetTextView},
                                    {"showForTargetText:relativeToView:", &H::showForTargetText},
                                    {"showForTargetWindow:relativeToView:", &H::showForTargetWindow},
                                });
  return methods;
}

}  // namespace

VX_CLASS(VXReplacementTokenPickerHandler, .protocols = {"VXReplacementTokenPickerDelegate"},
         .instanceMethods = handlerMethods());

objc::Ref<H> H::make(const objc::Ref<VXReplacementTokenPicker>& picker,
                     const objc::Ref<VXReplacementTokenUIManager>& uiManager) {
  // Shared ownership has to exist before initWithPicker runs, because that hands self() to the
  // picker.
  auto handler = std::make_shared<H>();
  handler->initWithPicker(picker, uiManager);
  return handler;
}

void H::initWithPicker(const objc::Ref<VXReplacementTokenPicker>& picker,
                       const objc::Ref<VXReplacementTokenUIManager>& uiManager) {
  // Both checks come before the first assignment, so a refused call on a new handler leaves
  // picker_ null and the picker's delegate unchanged.
  require(picker, "initWithPicker:uiManager:", "the picker");
  require(uiManager, "initWithPicker:uiManager:", "the UI manager");
  picker_ = picker;
  uiManager_ = uiManager;
  picker_->setDelegate(std::static_pointer_cast<H>(self()));
}

H::~VXReplacementTokenPickerHandler() {
  // picker_ is null when initWithPicker was never called or raised.
  if (picker_) picker_->setDelegate(nullptr);
}

// Callers set targetView_ first: a menu picker returns from this call after its menu has closed,
// so the token can arrive while show is still running. A null view is passed on for the picker to
// judge.
void H::show(const objc::Ref<ns::View>& view) { picker_->showRelativeToView(view); }

void H::showForTargetTextField(const objc::Ref<ns::TextField>& textField, const objc::Ref<ns::View>& view) {
  NS_MAIN_THREAD_ONLY();
  require(textField, "showForTargetTextField:relativeToView:", "the text field");
  // Before the picker takes the focus: the field editor's selection is lost with it.
  vx_storeSelectedRange(*textField);
  targetView_ = textField;
  show(view);
}

void H::showForTargetTextView(const objc::Ref<ns::TextView>& textView, const objc::Ref<ns::View>& view) {
  NS_MAIN_THREAD_ONLY();
  require(textView, "showForTargetTextView:relativeToView:", "the text view");
  // No selection is stored here: a text view keeps its own, while a text field borrows the
  // window's field editor.
  targetView_ = textView;
  show(view);
}

void H::showForTargetText(const objc::Ref<ns::Text>& text, const objc::Ref<ns::View>& view) {
  NS_MAIN_THREAD_ONLY();
  require(text, "showForTargetText:relativeToView:", "the text");
  targetView_ = text;
  show(view);
}

void H::showForTargetWindow(const objc::Ref<ns::Window>& window, const objc::Ref<ns::View>& view) {
  NS_MAIN_THREAD_ONLY();
  // The field is looked for first because an edited text field's first responder is its field
  // editor, which is itself a text view. A null window fails both lookups.
  if (const auto field = window ? vx_firstResponderTextField(*window) : nullptr) {
    vx_storeSelectedRange(*field);
    targetView_ = field;
  } else if (const auto textView = window ? vx_firstResponderTextView(*window) : nullptr) {
    targetView_ = textView;
  } else {
    // Without the reset, a target left from an earlier show would receive the token. The picker is
    // still shown.
    targetView_.reset();
  }
  show(view);
}

// Runs when the picker reports a choice. A null token, or one with no text, ends quietly without a
// beep. With "{USER}" and a live text view as target, the call becomes
// insertTokenInTextView("{USER}", textView).
void H::replacementTokenPickerDidSelectToken(const objc::Ref<VXReplacementTokenPicker>&,
                                             const objc::Ref<VXReplacementToken>& token) {
  NS_MAIN_THREAD_ONLY();
  // A token without text has nothing to insert.
  const auto text = token ? token->token() : std::nullopt;
  if (!text) return;
  // Locking gives a strong reference that lasts through the insertion; a target that has since
  // been destroyed falls through to the beep.
  if (const auto target = targetView_.lock()) {
    if (const auto field = std::dynamic_pointer_cast<ns::TextField>(target)) return uiManager_->insertTokenInTextField(*text, field);
    // Has to come before the ns::Text test: a text view is also a text, so the reverse order would
    // send it to insertTokenInText.
    if (const auto textView = std::dynamic_pointer_cast<ns::TextView>(target))
      return uiManager_->insertTokenInTextView(*text, textView);
    if (const auto other = std::dynamic_pointer_cast<ns::Text>(target)) return uiManager_->insertTokenInText(*text, other);
  }
  // Also reached when setTargetView was given a view that is none of the three text kinds.
  ns::beep();
}
