#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "CorvixNativeUI/Alerts/ModalLoop/VXModalLoop.h"
#include "CorvixNativeUI/Core/Localization/VXLocalizer.h"
#include "CorvixNativeUI/Files/FileManager/VXFileManager.h"
#include "CorvixNativeUI/UI/Generic/VXHyperlinkTextField.h"
#include "CorvixNativeUI/UI/Specialized/FancyPasswordField/VXFancyPasswordField.h"
#include "CorvixNativeUI/UI/Specialized/KeePassAuthentication/VXKeePassAuthenticationInfo.h"
#include "CorvixNativeUI/UI/Specialized/KeePassAuthentication/VXKeePassAuthenticationWindowControllerResources.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/ImageView.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/WindowController.h"

// The sheet asking for a KeePass database's composite key: a master password and/or a key file,
// each behind its check box, and a keychain choice. runAsModalSheet answers YES for OK; the sheet
// and its session stay open between runs until closeWindow, so a caller that rejects the key
// shakes it and runs it again. The sheet judges nothing and stores nothing. closeWindow may come
// from any thread and waits for the main thread: the main thread must not wait on its caller.
// A run also ends, answering NO, when its session is gone.
class VXKeePassAuthenticationWindowController final : public ns::WindowController {
 public:
  using Resources = VXKeePassAuthenticationWindowControllerResources;
  static constexpr const char* interfaceFileName = "VXKeePassAuthenticationWindow";

  VXKeePassAuthenticationWindowController() = default;
  VXKeePassAuthenticationWindowController(const VXKeePassAuthenticationWindowController&) = delete;
  VXKeePassAuthenticationWindowController& operator=(const VXKeePassAuthenticationWindowController&) = delete;
  // A nil argument raises NSInvalidArgumentException. The local authentication is any object
  // answering isBiometricAuthenticationAvailable. The interface file may be another with the same
  // outlets.
  static objc::Ref<VXKeePassAuthenticationWindowController> make(const objc::Ref<VXLocalizer>& localizer,
                                                                 const objc::Id& localAuthentication,
                                                                 const objc::Ref<VXFileManager>& fileManager,
                                                                 const objc::Ref<Resources>& resources,
                                                                 std::string interfaceFile = interfaceFileName);
  OBJC_OBJECT
  void initWithLocalizer(const objc::Ref<VXLocalizer>& localizer, const objc::Id& localAuthentication,
                         const objc::Ref<VXFileManager>& fileManager, const objc::Ref<Resources>& resources);

  const objc::Ref<VXLocalizer>& localizer() const { return localizer_; }
  const objc::Id& localAuthentication() const { return localAuthentication_; }
  const objc::Ref<VXFileManager>& fileManager() const { return fileManager_; }
  const objc::Ref<Resources>& resources() const { return resources_; }

  const std::string& filePath() const { return filePath_; }
  void setFilePath(const std::string& path);
  bool masterPasswordEnabled() const;
  void setMasterPasswordEnabled(bool enabled);
  bool keyFileEnabled() const;
  void setKeyFileEnabled(bool enabled);
  std::string masterPassword() const;
  void setMasterPassword(const std::string& password);
  std::string keyFile() const;
  void setKeyFile(const std::string& path);
  objc::Ref<VXKeePassAuthenticationInfo> authenticationInfo() const;
  // Nil changes nothing.
  void setAuthenticationInfo(const objc::Ref<VXKeePassAuthenticationInfo>& info);
  bool addToKeychain() const;
  bool keychainRetrievalRequiresTouchID() const;

  std::optional<std::string> windowNibName() const override { return interfaceFile_; }
  void windowDidLoad() override;
  bool runAsModalSheet();
  void shakeWindow();
  void closeWindow();

  void checkBoxMasterPasswordAction();
  void checkBoxKeyFileAction();
  void buttonKeyFileBrowseAction();
  void buttonCancelAction();
  void buttonOKAction();

#define VX_KEEPASS_AUTHENTICATION_OUTLETS(X)                            \
  X(ns::ImageView, imageViewHeader, ImageViewHeader)                    \
  X(ns::TextField, textFieldHeader, TextFieldHeader)                    \
  X(ns::TextField, textFieldHeaderSubTitle, TextFieldHeaderSubTitle)    \
  X(ns::Button, checkBoxMasterPassword, CheckBoxMasterPassword)         \
  X(VXFancyPasswordField, textFieldMasterPassword, TextFieldMasterPassword) \
  X(ns::Button, checkBoxKeyFile, CheckBoxKeyFile)                       \
  X(ns::TextField, textFieldKeyFile, TextFieldKeyFile)                  \
  X(ns::Button, buttonKeyFileBrowse, ButtonKeyFileBrowse)               \
  X(ns::PopUpButton, popupButtonKeychain, PopupButtonKeychain)          \
  X(ns::ImageView, imageViewTouchIDInfo, ImageViewTouchIDInfo)          \
  X(VXHyperlinkTextField, textFieldTouchIDInfo, TextFieldTouchIDInfo)   \
  X(ns::Button, buttonCancel, ButtonCancel)                             \
  X(ns::Button, buttonOK, ButtonOK)

#define VX_KEEPASS_AUTHENTICATION_OUTLET_ACCESSORS(Type, name, Name) \
  objc::Ref<Type> name() const { return name##_.lock(); }           \
  void set##Name(const objc::Ref<Type>& value) { name##_ = value; }
  VX_KEEPASS_AUTHENTICATION_OUTLETS(VX_KEEPASS_AUTHENTICATION_OUTLET_ACCESSORS)
#undef VX_KEEPASS_AUTHENTICATION_OUTLET_ACCESSORS

 private:
  bool biometricsAvailable() const;
  void loadLanguage();
  void configureUI();
  std::int64_t keychainMode() const;
  void respond(std::int64_t response);

  objc::Ref<VXLocalizer> localizer_;
  objc::Id localAuthentication_;
  objc::Ref<VXFileManager> fileManager_;
  objc::Ref<Resources> resources_;
  std::string interfaceFile_ = interfaceFileName;
  std::string filePath_;
  bool masterPasswordEnabled_ = false;
  bool keyFileEnabled_ = false;
  std::string masterPassword_;
  std::string keyFile_;
  bool didLoad_ = false;
  bool running_ = false;
  std::optional<std::int64_t> modalResponse_;
  std::unique_ptr<VXModalLoop> loop_;

#define VX_KEEPASS_AUTHENTICATION_OUTLET_MEMBER(Type, name, Name) objc::Weak<Type> name##_;
  VX_KEEPASS_AUTHENTICATION_OUTLETS(VX_KEEPASS_AUTHENTICATION_OUTLET_MEMBER)
#undef VX_KEEPASS_AUTHENTICATION_OUTLET_MEMBER
};
