#pragma once

#include <optional>
#include <string>

#include "CorvixNativeUI/UI/Specialized/KeySequence/VXKeySequenceViewControllerDelegate.h"
#include "CorvixNativeUI/UI/Specialized/KeySequence/VXKeySequenceViewControllerResources.h"
#include "CorvixNativeUI/UI/Specialized/ReplacementTokens/Handler/VXReplacementTokenManager.h"
#include "CorvixNativeUI/UI/Specialized/ReplacementTokens/Handler/VXReplacementTokenPickerHandler.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/ImageView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/TextView.h"
#include "Platform/AppKit/ViewController.h"

// The editor of a key sequence: a header above a text view holding the sequence as typed, tokens
// included, and an Insert button that opens the default token picker beside it with the tokens the
// delegate offered when the view loaded. Its view comes from "VXKeySequenceView". Main thread only.
class VXKeySequenceViewController final : public ns::ViewController {
 public:
  static constexpr const char* interfaceFileName = "VXKeySequenceView";

  VXKeySequenceViewController() = default;
  static objc::Ref<VXKeySequenceViewController> make(const objc::Ref<VXKeySequenceViewControllerResources>& resources,
                                                     const objc::Ref<VXReplacementTokenManager>& manager);
  OBJC_OBJECT
  // Nil for either raises NSInvalidArgumentException.
  void initWithResources(const objc::Ref<VXKeySequenceViewControllerResources>& resources,
                         const objc::Ref<VXReplacementTokenManager>& manager);

  const objc::Ref<VXKeySequenceViewControllerResources>& resources() const { return resources_; }
  const objc::Ref<VXReplacementTokenManager>& replacementTokenManager() const { return manager_; }
  objc::Ref<VXKeySequenceViewControllerDelegate> delegate() const { NS_MAIN_THREAD_ONLY(); return delegate_.lock(); }
  void setDelegate(const objc::Ref<VXKeySequenceViewControllerDelegate>& delegate) {
    NS_MAIN_THREAD_ONLY();
    delegate_ = delegate;
  }

  // The text view's text once the view is loaded, the empty string before; a value set before
  // loading shows when the view loads.
  std::string keySequence() const;
  void setKeySequence(const std::optional<std::string>& keySequence);
  // Makes the text view its window's first responder, when the view is in a window; YES always.
  bool becomeFirstResponder() override;
  // Stored, and applied to the loaded view only: set before it loads, they wait for the next set.
  bool isEnabled() const { NS_MAIN_THREAD_ONLY(); return enabled_; }
  void setIsEnabled(bool enabled);
  bool isEditable() const { NS_MAIN_THREAD_ONLY(); return editable_; }
  void setIsEditable(bool editable);
  const objc::Ref<VXReplacementTokenPickerHandler>& tokenPickerHandler() const { return handler_; }
  // Opens the picker beside the button; nothing for another sender, without the text view or
  // without a handler.
  void buttonInsertAction(const objc::Value& sender);

  objc::Ref<ns::ImageView> imageViewHeader() const { return imageViewHeader_.lock(); }
  void setImageViewHeader(const objc::Ref<ns::ImageView>& view) { imageViewHeader_ = view; }
  objc::Ref<ns::TextField> textFieldHeader() const { return textFieldHeader_.lock(); }
  void setTextFieldHeader(const objc::Ref<ns::TextField>& field) { textFieldHeader_ = field; }
  objc::Ref<ns::Button> buttonInsert() const { return buttonInsert_.lock(); }
  void setButtonInsert(const objc::Ref<ns::Button>& button) { buttonInsert_ = button; }
  objc::Ref<ns::TextView> textViewKeySequence() const { return textViewKeySequence_.lock(); }
  void setTextViewKeySequence(const objc::Ref<ns::TextView>& view) { textViewKeySequence_ = view; }

  std::optional<std::string> nibName() const override { return std::string(interfaceFileName); }
  void awakeFromNib() override;

 private:
  objc::Ref<VXKeySequenceViewControllerResources> resources_;
  objc::Ref<VXReplacementTokenManager> manager_;
  objc::Weak<VXKeySequenceViewControllerDelegate> delegate_;
  void makeTokenPickerHandler();

  bool awoken_ = false;
  std::string keySequence_;
  bool enabled_ = false;
  bool editable_ = false;
  objc::Ref<VXReplacementTokenPickerHandler> handler_;
  objc::Weak<ns::ImageView> imageViewHeader_;
  objc::Weak<ns::TextField> textFieldHeader_;
  objc::Weak<ns::Button> buttonInsert_;
  objc::Weak<ns::TextView> textViewKeySequence_;
};
