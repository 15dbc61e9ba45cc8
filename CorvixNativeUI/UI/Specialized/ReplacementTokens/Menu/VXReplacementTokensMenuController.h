#pragma once

#include "CorvixNativeUI/ReplacementTokens/Protocols/VXReplacementTokenPicker.h"
#include "CorvixNativeUI/ReplacementTokens/Protocols/VXReplacementTokenTree.h"
#include "Platform/AppKit/Menu.h"

// The token picker as a pop-up menu: one item per token, a submenu per group, filled once when it
// is made. A chosen token goes to the delegate; closing the menu tells it nothing. Menu items do
// not keep their target, so the picker's owner keeps it alive while the menu can be shown. Main
// thread only.
class VXReplacementTokensMenuController final : public objc::Object, public VXReplacementTokenPicker {
 public:
  VXReplacementTokensMenuController() = default;
  // Raises NSInvalidArgumentException for a refused tree, leaving the menu as it was.
  static objc::Ref<VXReplacementTokensMenuController> make(const objc::Value& tokens, const objc::Ref<ns::Menu>& menu = nullptr);
  OBJC_OBJECT
  void initWithTokens(const objc::Value& tokens, const objc::Ref<ns::Menu>& menu);

  const objc::Ref<ns::Menu>& menu() const { return menu_; }
  VXReplacementTokens tokens() const override { return tokens_; }
  objc::Ref<VXReplacementTokenPickerDelegate> delegate() const override { return delegate_.lock(); }
  void setDelegate(const objc::Ref<VXReplacementTokenPickerDelegate>& delegate) override { delegate_ = delegate; }
  // Pops the menu up at the view's origin and returns once it closed; nothing for no view.
  void showRelativeToView(const objc::Ref<ns::View>& view) override;
  void menuItemAction(const objc::Value& sender);

 private:
  void fill(ns::Menu& menu, const std::vector<VXReplacementTokenNode>& nodes);

  objc::Ref<ns::Menu> menu_;
  VXReplacementTokens tokens_;
  objc::Weak<VXReplacementTokenPickerDelegate> delegate_;
};
