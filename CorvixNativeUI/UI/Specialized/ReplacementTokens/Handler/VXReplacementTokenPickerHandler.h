#pragma once

#include "CorvixNativeUI/ReplacementTokens/Protocols/VXReplacementTokenPicker.h"
#include "CorvixNativeUI/ReplacementTokens/Protocols/VXReplacementTokenPickerDelegate.h"
#include "CorvixNativeUI/UI/Specialized/ReplacementTokens/Handler/VXReplacementTokenUIManager.h"
#include "Platform/AppKit/Text.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/TextView.h"
#include "Platform/AppKit/Window.h"

// Connects a token picker to the text the user was editing: remembers the target (weakly) and, for
// a text field, its selection before the picker takes the focus; a chosen token's text goes into
// the target through the UI manager. With no text target the user hears a beep and nothing is
// inserted. The handler is its picker's delegate for as long as it lives. Main thread only.
class VXReplacementTokenPickerHandler final : public objc::Object, public VXReplacementTokenPickerDelegate {
 public:
  VXReplacementTokenPickerHandler() = default;
  ~VXReplacementTokenPickerHandler() override;
  static objc::Ref<VXReplacementTokenPickerHandler> make(const objc::Ref<VXReplacementTokenPicker>& picker,
                                                         const objc::Ref<VXReplacementTokenUIManager>& uiManager);
  OBJC_OBJECT
  // Nil for either raises NSInvalidArgumentException.
  void initWithPicker(const objc::Ref<VXReplacementTokenPicker>& picker,
                      const objc::Ref<VXReplacementTokenUIManager>& uiManager);

  const objc::Ref<VXReplacementTokenPicker>& picker() const { return picker_; }
  const objc::Ref<VXReplacementTokenUIManager>& uiManager() const { return uiManager_; }
  objc::Ref<ns::View> targetView() const { NS_MAIN_THREAD_ONLY(); return targetView_.lock(); }
  void setTargetView(const objc::Ref<ns::View>& view) { NS_MAIN_THREAD_ONLY(); targetView_ = view; }

  // Each makes its target the one the next token goes into, then shows the picker beside the view.
  // A nil target raises NSInvalidArgumentException.
  void showForTargetTextField(const objc::Ref<ns::TextField>& textField, const objc::Ref<ns::View>& view);
  void showForTargetTextView(const objc::Ref<ns::TextView>& textView, const objc::Ref<ns::View>& view);
  void showForTargetText(const objc::Ref<ns::Text>& text, const objc::Ref<ns::View>& view);
  // The field or text view the window's first responder edits; none (and a beep later) otherwise.
  void showForTargetWindow(const objc::Ref<ns::Window>& window, const objc::Ref<ns::View>& view);

  void replacementTokenPickerDidSelectToken(const objc::Ref<VXReplacementTokenPicker>& picker,
                                            const objc::Ref<VXReplacementToken>& token) override;

 private:
  void show(const objc::Ref<ns::View>& view);

  objc::Ref<VXReplacementTokenPicker> picker_;
  objc::Ref<VXReplacementTokenUIManager> uiManager_;
  objc::Weak<ns::View> targetView_;
};
