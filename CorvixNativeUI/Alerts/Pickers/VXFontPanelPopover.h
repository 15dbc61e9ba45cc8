#pragma once

#include <optional>

#include "CorvixNativeUI/Alerts/Pickers/VXFontPanelPopoverDelegate.h"
#include "Platform/AppKit/FontManager.h"
#include "Platform/AppKit/FontPanel.h"
#include "Platform/AppKit/Popover.h"
#include "Platform/AppKit/ViewController.h"

// Shows the shared font panel in a popover anchored to a view instead of the floating window.
// While shown it is the font manager's delegate, so the font changes that the manager's receiver
// forwards reach it; each one converts the selected font and goes to the delegate. Closing gives
// the panel its content back and the font manager its former target and delegate.
class VXFontPanelPopover final : public objc::Object {
 public:
  static constexpr ns::Size contentSize{500, 250};

  VXFontPanelPopover() = default;
  static const objc::Ref<VXFontPanelPopover>& shared();
  static const objc::Ref<ns::FontManager>& sharedFontManager();
  // Made when there is none; stops the program when the manager still gives none.
  static objc::Ref<ns::FontPanel> sharedFontPanel();
  OBJC_OBJECT
  void init();

  objc::Ref<VXFontPanelPopoverDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const objc::Ref<VXFontPanelPopoverDelegate>& delegate) { delegate_ = delegate; }
  const objc::Ref<ns::Font>& selectedFont() const { return selectedFont_; }
  // Also the font manager's selection; nil keeps the font.
  void setSelectedFont(const objc::Ref<ns::Font>& font);
  objc::Ref<ns::View> accessoryView() const;
  void setAccessoryView(const objc::Ref<ns::View>& view);
  const objc::Value& representedObject() const { return representedObject_; }
  void setRepresentedObject(objc::Value object) { representedObject_ = std::move(object); }
  const objc::Ref<ns::Popover>& popover() const { return popover_; }
  const objc::Ref<ns::ViewController>& viewController() const { return viewController_; }

  // Re-anchors when shown already. A view missing or in no window shows and borrows nothing.
  void showRelativeToRect(ns::Rect rect, const objc::Ref<ns::View>& view, ns::RectEdge edge);
  void close() { closeWithAnimation(true); }
  void closeWithAnimation(bool animated);
  // Only the font manager's change counts.
  void changeFont(const objc::Value& sender);
  void popoverDidClose(const objc::Value& notification);

 private:
  objc::Weak<VXFontPanelPopoverDelegate> delegate_;
  objc::Ref<ns::Font> selectedFont_;
  objc::Value representedObject_;
  objc::Ref<ns::ViewController> viewController_;
  objc::Ref<ns::Popover> popover_;
  std::optional<ns::Rect> previousContentViewFrame_;
  objc::Weak<objc::Object> previousFontManagerTarget_;
  objc::Weak<objc::Object> previousFontManagerDelegate_;
};
