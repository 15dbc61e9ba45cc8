#pragma once

#include <optional>
#include <string>

#include "CorvixNativeUI/Core/Localization/VXLocalizer.h"
#include "CorvixNativeUI/UI/Specialized/FancyPasswordField/VXFancyPasswordField.h"
#include "CorvixNativeUI/UI/Specialized/MiniCredentialEditor/VXMiniCredentialEditorViewControllerDelegate.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/ImageView.h"
#include "Platform/AppKit/Popover.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/ViewController.h"

// A popover editing one credential: icon and name as its header, user name and password, Cancel
// and OK (Escape and Return). It validates nothing and closes only through closePopover; OK and
// Cancel go to the delegate. The values are stored until the view loads, then held by the views.
// Showing it again first tears the popover it holds down, so one popover is up at a time.
class VXMiniCredentialEditorViewController final : public ns::ViewController {
 public:
  using Delegate = VXMiniCredentialEditorViewControllerDelegate;
  static constexpr const char* interfaceFileName = "VXMiniCredentialEditorView";

  VXMiniCredentialEditorViewController() = default;
  ~VXMiniCredentialEditorViewController() override;
  VXMiniCredentialEditorViewController(const VXMiniCredentialEditorViewController&) = delete;
  VXMiniCredentialEditorViewController& operator=(const VXMiniCredentialEditorViewController&) = delete;
  // A nil localizer raises NSInvalidArgumentException. The interface file may be another one with
  // the same outlets.
  static objc::Ref<VXMiniCredentialEditorViewController> make(const objc::Ref<VXLocalizer>& localizer,
                                                              std::string interfaceFile = interfaceFileName);
  OBJC_OBJECT
  void initWithLocalizer(const objc::Ref<VXLocalizer>& localizer);

  const objc::Ref<VXLocalizer>& localizer() const { return localizer_; }
  objc::Ref<Delegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const objc::Ref<Delegate>& delegate) { delegate_ = delegate; }
  objc::Ref<ns::Image> icon() const;
  void setIcon(const objc::Ref<ns::Image>& icon);
  std::string credentialName() const;
  void setCredentialName(const std::string& name);
  std::string username() const;
  void setUsername(const std::string& username);
  std::string password() const;
  void setPassword(const std::string& password);
  bool hidePasswords() const;
  void setHidePasswords(bool hide);

  std::optional<std::string> nibName() const override { return interfaceFile_; }
  void viewDidLoad() override;

  // A nil view or an edge outside 0 to 3 raises NSInvalidArgumentException and shows nothing.
  void showAsPopoverRelativeToRect(ns::Rect rect, const objc::Ref<ns::View>& view, std::int64_t edge);
  void closePopover();
  const objc::Ref<ns::Popover>& popover() const { return popover_; }

  void buttonCancelAction();
  void buttonOKAction();
  void cancelOperation(const objc::Value& sender);
  void popoverDidClose(const objc::Value& notification);

#define VX_MINI_CREDENTIAL_EDITOR_OUTLETS(X)                          \
  X(ns::ImageView, imageViewHeader, ImageViewHeader)                  \
  X(ns::TextField, textFieldCredentialName, TextFieldCredentialName)  \
  X(ns::TextField, textFieldUsernameLabel, TextFieldUsernameLabel)    \
  X(ns::TextField, textFieldUsername, TextFieldUsername)              \
  X(ns::TextField, textFieldPasswordLabel, TextFieldPasswordLabel)    \
  X(VXFancyPasswordField, textFieldPassword, TextFieldPassword)       \
  X(ns::Button, buttonCancel, ButtonCancel)                           \
  X(ns::Button, buttonOK, ButtonOK)

#define VX_MINI_CREDENTIAL_EDITOR_OUTLET_ACCESSORS(Type, name, Name) \
  objc::Ref<Type> name() const { return name##_.lock(); }           \
  void set##Name(const objc::Ref<Type>& value) { name##_ = value; }
  VX_MINI_CREDENTIAL_EDITOR_OUTLETS(VX_MINI_CREDENTIAL_EDITOR_OUTLET_ACCESSORS)
#undef VX_MINI_CREDENTIAL_EDITOR_OUTLET_ACCESSORS

 private:
  void tearDownPopover();
  objc::Ref<VXMiniCredentialEditorViewController> selfRef();

  objc::Ref<VXLocalizer> localizer_;
  objc::Weak<Delegate> delegate_;
  std::string interfaceFile_ = interfaceFileName;
  objc::Ref<ns::Image> icon_;
  std::string credentialName_;
  std::string username_;
  std::string password_;
  bool hidePasswords_ = false;
  bool didLoad_ = false;
  objc::Ref<ns::Popover> popover_;

#define VX_MINI_CREDENTIAL_EDITOR_OUTLET_MEMBER(Type, name, Name) objc::Weak<Type> name##_;
  VX_MINI_CREDENTIAL_EDITOR_OUTLETS(VX_MINI_CREDENTIAL_EDITOR_OUTLET_MEMBER)
#undef VX_MINI_CREDENTIAL_EDITOR_OUTLET_MEMBER
};
