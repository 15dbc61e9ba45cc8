#pragma once

#include "CorvixNativeUI/ReplacementTokens/Protocols/VXReplacementTokenPicker.h"
#include "CorvixNativeUI/UI/Specialized/ReplacementTokens/Popover/VXReplacementTokensViewController.h"
#include "Platform/AppKit/Popover.h"

// The token picker as a transient popover holding the token outline. A chosen token closes the
// popover and then goes to the delegate; a dismissal tells it nothing. Shown again, the outline
// keeps its expansion and selection. Main thread only.
class VXReplacementTokensPopoverController final : public objc::Object,
                                                   public VXReplacementTokenPicker,
                                                   public VXReplacementTokensViewControllerDelegate {
 public:
  VXReplacementTokensPopoverController() = default;
  ~VXReplacementTokensPopoverController() override;
  // Raises NSInvalidArgumentException for a refused tree. The interface file may be another
  // builder's, for tests.
  static objc::Ref<VXReplacementTokensPopoverController> make(
      const objc::Value& tokens, std::string interfaceFile = VXReplacementTokensViewController::interfaceFileName);
  OBJC_OBJECT
  void initWithTokens(const objc::Value& tokens,
                      std::string interfaceFile = VXReplacementTokensViewController::interfaceFileName);

  const objc::Ref<VXReplacementTokensViewController>& viewController() const { return viewController_; }
  const objc::Ref<ns::Popover>& popover() const { return popover_; }
  VXReplacementTokens tokens() const override { return tokens_; }
  objc::Ref<VXReplacementTokenPickerDelegate> delegate() const override { return delegate_.lock(); }
  void setDelegate(const objc::Ref<VXReplacementTokenPickerDelegate>& delegate) override { delegate_ = delegate; }
  // Over the whole view, preferring its maximum-Y edge; nothing for no view or one in no window.
  void showRelativeToView(const objc::Ref<ns::View>& view) override;
  void close();

  void replacementTokensViewControllerDidSelectToken(VXReplacementTokensViewController& controller,
                                                    const objc::Ref<VXReplacementToken>& token) override;
  void replacementTokensViewControllerDidRequestClose(VXReplacementTokensViewController& controller) override;

 private:
  objc::Ref<VXReplacementTokensViewController> viewController_;
  objc::Ref<ns::Popover> popover_;
  VXReplacementTokens tokens_;
  objc::Weak<VXReplacementTokenPickerDelegate> delegate_;
};
