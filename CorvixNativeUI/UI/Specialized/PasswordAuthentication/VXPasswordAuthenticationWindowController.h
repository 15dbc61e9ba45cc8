#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "CorvixNativeUI/Alerts/ModalLoop/VXModalLoop.h"
#include "CorvixNativeUI/Core/Localization/VXLocalizer.h"
#include "CorvixNativeUI/UI/Generic/VXHyperlinkTextField.h"
#include "CorvixNativeUI/UI/Specialized/FancyPasswordField/VXFancyPasswordField.h"
#include "CorvixNativeUI/UI/Specialized/PasswordAuthentication/VXPasswordAuthenticationWindowControllerConfiguration.h"
#include "CorvixNativeUI/UI/Specialized/PasswordAuthentication/VXPasswordAuthenticationWindowControllerDelegate.h"
#include "CorvixNativeUI/UI/Specialized/PasswordAuthentication/VXPasswordAuthenticationWindowControllerResult.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/ImageView.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/WindowController.h"

// The prompt for the password of a locked document or application. showModal runs it until the
// delegate judges a password correct or the user cancels; each OK ends its modal session before
// the delegate is asked, a wrong password shakes the window, and from the fourth failure on OK is
// held back for a moment. Only a delegate that answers YES opens it: with none, or once the weak
// delegate is gone, every password is wrong. The keychain choice is only reported; the caller
// stores. Once the result is built the password field is emptied.
class VXPasswordAuthenticationWindowController final : public ns::WindowController {
 public:
  using Configuration = VXPasswordAuthenticationWindowControllerConfiguration;
  using Result = VXPasswordAuthenticationWindowControllerResult;
  using Delegate = VXPasswordAuthenticationWindowControllerDelegate;

  static constexpr const char* interfaceFileName = "VXPasswordAuthenticationWindow";
  static constexpr std::int64_t maxAttemptsBeforeDelay1 = 3;
  static constexpr std::int64_t maxAttemptsBeforeDelay2 = 6;
  static constexpr double delayAfterMaxAttempts1 = 1.5;
  static constexpr double delayAfterMaxAttempts2 = 3.0;

  VXPasswordAuthenticationWindowController() = default;
  VXPasswordAuthenticationWindowController(const VXPasswordAuthenticationWindowController&) = delete;
  VXPasswordAuthenticationWindowController& operator=(const VXPasswordAuthenticationWindowController&) = delete;
  // A nil argument raises NSInvalidArgumentException. The local authentication is any object
  // answering isBiometricAuthenticationAvailable (VXLocalAuthentication here). The interface file
  // may be another one with the same outlets.
  static objc::Ref<VXPasswordAuthenticationWindowController> make(const objc::Ref<VXLocalizer>& localizer,
                                                                  const objc::Id& localAuthentication,
                                                                  const objc::Ref<Configuration>& configuration,
                                                                  std::string interfaceFile = interfaceFileName);
  OBJC_OBJECT
  void initWithLocalizer(const objc::Ref<VXLocalizer>& localizer, const objc::Id& localAuthentication,
                         const objc::Ref<Configuration>& configuration);

  const objc::Ref<VXLocalizer>& localizer() const { return localizer_; }
  const objc::Id& localAuthentication() const { return localAuthentication_; }
  const objc::Ref<Configuration>& configuration() const { return configuration_; }
  objc::Ref<Delegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const objc::Ref<Delegate>& delegate) { delegate_ = delegate; }
  bool presentAsSheet() const { return presentAsSheet_; }
  std::uint64_t attempts() const { return attempts_; }

  std::optional<std::string> windowNibName() const override { return interfaceFile_; }
  void windowDidLoad() override;
  // On the main thread; returns once the prompt has closed.
  objc::Ref<Result> showModal();

  void buttonOKAction();
  void buttonCancelAction();

#define VX_PASSWORD_AUTHENTICATION_OUTLETS(X)                       \
  X(ns::ImageView, imageViewHeader, ImageViewHeader)                \
  X(ns::TextField, textFieldTitle, TextFieldTitle)                  \
  X(ns::TextField, textFieldSubtitle, TextFieldSubtitle)            \
  X(VXFancyPasswordField, textFieldPassword, TextFieldPassword)     \
  X(ns::PopUpButton, popupButtonKeychain, PopupButtonKeychain)      \
  X(ns::ImageView, imageViewTouchIDInfo, ImageViewTouchIDInfo)      \
  X(VXHyperlinkTextField, textFieldTouchIDInfo, TextFieldTouchIDInfo) \
  X(ns::Button, buttonCancel, ButtonCancel)                         \
  X(ns::Button, buttonOK, ButtonOK)

#define VX_PASSWORD_AUTHENTICATION_OUTLET_ACCESSORS(Type, name, Name) \
  objc::Ref<Type> name() const { return name##_.lock(); }            \
  void set##Name(const objc::Ref<Type>& value) { name##_ = value; }
  VX_PASSWORD_AUTHENTICATION_OUTLETS(VX_PASSWORD_AUTHENTICATION_OUTLET_ACCESSORS)
#undef VX_PASSWORD_AUTHENTICATION_OUTLET_ACCESSORS

 private:
  enum class Button { ok, cancel };

  bool biometricsAvailable() const;
  void loadLanguage();
  void configureUI();
  void actuallyShowWindow(const objc::Ref<ns::Window>& window);
  std::optional<Button> runModal();
  bool isPasswordCorrect(const std::string& password);
  void handleBadPasswordAttempt();
  void checkMaxAttemptsAndDelayIfRequired();
  void handleButtonClicked(Button button);
  void closeWindow();
  std::string enteredPassword() const;
  std::int64_t keychainMode() const;
  objc::Ref<Result> canceledResult() const;
  objc::Ref<Result> correctResult() const;
  void forgetPassword();

  objc::Ref<VXLocalizer> localizer_;
  objc::Id localAuthentication_;
  objc::Ref<Configuration> configuration_;
  objc::Weak<Delegate> delegate_;
  std::string interfaceFile_ = interfaceFileName;
  bool didLoad_ = false;
  std::uint64_t attempts_ = 0;
  // Only the newest failure's re-enable may enable OK.
  std::uint64_t holdBackGeneration_ = 0;
  bool presentAsSheet_ = false;
  std::optional<Button> clickedButton_;
  std::unique_ptr<VXModalLoop> loop_;

#define VX_PASSWORD_AUTHENTICATION_OUTLET_MEMBER(Type, name, Name) objc::Weak<Type> name##_;
  VX_PASSWORD_AUTHENTICATION_OUTLETS(VX_PASSWORD_AUTHENTICATION_OUTLET_MEMBER)
#undef VX_PASSWORD_AUTHENTICATION_OUTLET_MEMBER
};
