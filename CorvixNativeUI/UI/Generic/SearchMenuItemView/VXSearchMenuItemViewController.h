#pragma once

#include <string>

#include "CorvixNativeUI/Core/Localization/VXLocalizer.h"
#include "CorvixNativeUI/UI/Generic/SearchMenuItemView/VXSearchMenuItemView.h"
#include "CorvixNativeUI/UI/Generic/SearchMenuItemView/VXSearchMenuItemViewControllerDelegate.h"
#include "Platform/AppKit/SearchField.h"
#include "Platform/AppKit/ViewController.h"
#include "Platform/Foundation/Notification.h"

// A search field shown as a menu item's view: it takes the keyboard when the menu opens, reports
// the typed text to its delegate once the typing has paused, and lets Up and Down move the menu's
// highlight while the field keeps the focus.
class VXSearchMenuItemViewController final : public ns::ViewController, public VXSearchMenuItemViewDelegate {
 public:
  static constexpr const char* interfaceFileName = "VXSearchMenuItemView";

  VXSearchMenuItemViewController() = default;
  // A nil localizer leaves the placeholder untranslated.
  static objc::Ref<VXSearchMenuItemViewController> make(objc::Ref<VXLocalizer> localizer);
  OBJC_OBJECT
  // Loads the interface file.
  void initWithLocalizer(objc::Ref<VXLocalizer> localizer);

  double searchDelay() const { return searchDelay_; }
  bool isInitialized() const { return isInitialized_; }
  const objc::Ref<VXLocalizer>& localizer() const { return localizer_; }
  objc::Ref<ns::SearchField> searchField() const { return searchField_.lock(); }
  void setSearchField(const objc::Ref<ns::SearchField>& field) { searchField_ = field; }
  objc::Ref<VXSearchMenuItemViewControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const objc::Ref<VXSearchMenuItemViewControllerDelegate>& delegate) { delegate_ = delegate; }
  // The field's text (its editor's while edited); empty without the field.
  std::string searchText() const;

  void loadView() override;
  void awakeFromNib() override;
  void viewDidMoveToWindow(const objc::Ref<VXSearchMenuItemView>& view) override;
  // The search field's delegate messages.
  void controlTextDidChange(const objc::Ref<ns::Notification>& notification);
  bool controlTextViewDoCommandBySelector(const objc::Value& control, const objc::Value& textView,
                                          const std::string& command);

 private:
  // Highlights the next (or previous) selectable item of the menu around this view; whether one was.
  bool highlightNextMenuItem(bool forward);

  double searchDelay_ = 0.25;
  bool isInitialized_ = false;
  objc::Weak<ns::SearchField> searchField_;
  objc::Ref<VXLocalizer> localizer_;
  objc::Weak<VXSearchMenuItemViewControllerDelegate> delegate_;
};
