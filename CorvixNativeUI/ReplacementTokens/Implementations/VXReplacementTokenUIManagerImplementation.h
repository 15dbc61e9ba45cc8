#pragma once

#include <atomic>

#include "CorvixNativeUI/ReplacementTokens/Protocols/VXReplacementTokenPickerKind.h"
#include "CorvixNativeUI/UI/Specialized/ReplacementTokens/Handler/VXReplacementTokenPickerHandler.h"
#include "CorvixNativeUI/UI/Specialized/ReplacementTokens/Handler/VXReplacementTokenUIManager.h"

// The framework's token UI manager: handlers on pickers, and the insertion of a token's text into a
// text field (at its remembered selection, else at the end), a text view or another text object,
// as typing would put it there. One shared instance lives for the whole process; the insertions
// run on the main thread.
class VXReplacementTokenUIManagerImplementation final : public objc::Object, public VXReplacementTokenUIManager {
 public:
  static objc::Ref<VXReplacementTokenUIManagerImplementation> make() {
    return std::make_shared<VXReplacementTokenUIManagerImplementation>();
  }
  static const objc::Ref<VXReplacementTokenUIManagerImplementation>& shared();
  OBJC_OBJECT

  std::int64_t defaultTokenPickerKind() const override { return static_cast<std::int64_t>(kind_.load()); }
  // A number other than a kind's raises NSInvalidArgumentException and keeps the kind.
  void setDefaultTokenPickerKind(std::int64_t kind) override;
  // A tree the pickers refuse raises NSInvalidArgumentException.
  objc::Ref<VXReplacementTokenPicker> createDefaultTokenPickerWithTokens(
      const objc::Value& tokens, const objc::Ref<VXReplacementTokenPickerDelegate>& delegate) override;
  objc::Ref<VXReplacementTokenPicker> createMenuTokenPickerWithTokens(
      const objc::Value& tokens, const objc::Ref<VXReplacementTokenPickerDelegate>& delegate) override;
  objc::Ref<VXReplacementTokenPicker> createPopoverTokenPickerWithTokens(
      const objc::Value& tokens, const objc::Ref<VXReplacementTokenPickerDelegate>& delegate) override;
  // The default picker, without a delegate until the handler becomes it.
  objc::Ref<VXReplacementTokenPickerHandler> createDefaultTokenPickerHandlerWithTokens(const objc::Value& tokens) override;
  objc::Ref<VXReplacementTokenPickerHandler> createTokenPickerHandlerWithPicker(
      const objc::Ref<VXReplacementTokenPicker>& picker) override;
  void storeSelectedRangeOfTextField(const objc::Ref<ns::TextField>& textField) override;
  // A nil control raises NSInvalidArgumentException.
  void insertTokenInTextField(const std::string& token, const objc::Ref<ns::TextField>& textField) override;
  void insertTokenInTextView(const std::string& token, const objc::Ref<ns::TextView>& textView) override;
  void insertTokenInText(const std::string& token, const objc::Ref<ns::Text>& text) override;

 private:
  std::atomic<VXReplacementTokenPickerKind> kind_ = VXReplacementTokenPickerKind::popover;
};
