#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "CorvixNativeUI/Core/Localization/VXLocalizer.h"
#include "CorvixNativeUI/Core/Logging/VXLogger.h"
#include "CorvixNativeUI/UI/Specialized/ComputerPicker/VXComputerPickerSettings.h"
#include "CorvixNativeUI/UI/Specialized/ComputerPicker/VXComputerPickerViewController.h"
#include "CorvixNativeUI/UI/Specialized/ComputerPicker/VXComputerPickerViewControllerResources.h"
#include "CorvixNativeUI/UI/Specialized/ComputerPicker/VXComputerPickerWindowControllerDelegate.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/WindowController.h"

// The sheet through which the managed program asks for the computers of new connections: the
// picker view above Cancel and OK, run modally on a parent window (or as a titled window without a
// visible one) until answered. OK gives the picker's hosts text, Cancel nothing. Made for one run.
// Main thread only.
class VXComputerPickerWindowController final : public ns::WindowController,
                                               public VXComputerPickerViewControllerDelegate {
 public:
  static constexpr const char* interfaceFileName = "VXComputerPickerWindow";
  // The platform's modal answers: continue, stop (OK) and abort (Cancel).
  static constexpr std::int64_t continueResponse = -1002;
  static constexpr std::int64_t okResponse = -1000;
  static constexpr std::int64_t cancelResponse = -1001;

  VXComputerPickerWindowController() = default;
  ~VXComputerPickerWindowController() override;
  // Raises NSInvalidArgumentException without a localizer, logger or resources. The interface file
  // may be another builder's, for tests.
  static objc::Ref<VXComputerPickerWindowController> make(objc::Ref<VXLocalizer> localizer, objc::Ref<VXLogger> logger,
                                                          objc::Ref<VXComputerPickerViewControllerResources> resources,
                                                          std::string interfaceFile = interfaceFileName);
  OBJC_OBJECT
  void initWithLocalizer(objc::Ref<VXLocalizer> localizer, objc::Ref<VXLogger> logger,
                         objc::Ref<VXComputerPickerViewControllerResources> resources);
  std::optional<std::string> windowNibName() const override { return interfaceFile_; }
  void windowDidLoad() override;

  objc::Ref<ns::View> viewPlaceholder() const { NS_MAIN_THREAD_ONLY(); return viewPlaceholder_.lock(); }
  void setViewPlaceholder(const objc::Ref<ns::View>& view) { NS_MAIN_THREAD_ONLY(); viewPlaceholder_ = view; }
  objc::Ref<ns::Button> buttonCancel() const { NS_MAIN_THREAD_ONLY(); return buttonCancel_.lock(); }
  void setButtonCancel(const objc::Ref<ns::Button>& button) { NS_MAIN_THREAD_ONLY(); buttonCancel_ = button; }
  objc::Ref<ns::Button> buttonOK() const { NS_MAIN_THREAD_ONLY(); return buttonOK_.lock(); }
  void setButtonOK(const objc::Ref<ns::Button>& button) { NS_MAIN_THREAD_ONLY(); buttonOK_ = button; }

  const objc::Ref<VXLocalizer>& localizer() const { NS_MAIN_THREAD_ONLY(); return localizer_; }
  const objc::Ref<VXLogger>& logger() const { NS_MAIN_THREAD_ONLY(); return logger_; }
  const objc::Ref<VXComputerPickerViewControllerResources>& resources() const { NS_MAIN_THREAD_ONLY(); return resources_; }
  const objc::Ref<VXComputerPickerViewController>& viewController() const { NS_MAIN_THREAD_ONLY(); return viewController_; }
  void setViewController(const objc::Ref<VXComputerPickerViewController>& controller) {
    NS_MAIN_THREAD_ONLY();
    viewController_ = controller;
  }
  const objc::Ref<VXComputerPickerSettings>& settings() const { NS_MAIN_THREAD_ONLY(); return settings_; }
  // Builds a new picker view for the settings.
  void setSettings(const objc::Ref<VXComputerPickerSettings>& settings);
  objc::Ref<VXComputerPickerWindowControllerDelegate> delegate() const { NS_MAIN_THREAD_ONLY(); return delegate_.lock(); }
  void setDelegate(const objc::Ref<VXComputerPickerWindowControllerDelegate>& delegate) {
    NS_MAIN_THREAD_ONLY();
    delegate_ = delegate;
  }
  std::int64_t modalVal() const { NS_MAIN_THREAD_ONLY(); return modalVal_; }

  // The picker view's hosts text; empty without one.
  std::string hosts() const;
  // Does nothing before the settings are set.
  void setHosts(const std::string& hosts);
  // The hosts text for OK, nothing for Cancel, for no window or for an end from outside.
  std::optional<std::string> runAsModalSheetWithParentWindow(const objc::Ref<ns::Window>& parent);

  void buttonOKAction() { answer(okResponse); }
  void buttonCancelAction() { answer(cancelResponse); }
  void computerPickerViewControllerDidDoubleClickBonjourItems(const objc::Ref<VXComputerPickerViewController>&) override;

 private:
  void addViewController();
  void answer(std::int64_t response);

  objc::Weak<ns::View> viewPlaceholder_;
  objc::Weak<ns::Button> buttonCancel_;
  objc::Weak<ns::Button> buttonOK_;
  objc::Ref<VXLocalizer> localizer_;
  objc::Ref<VXLogger> logger_;
  objc::Ref<VXComputerPickerViewControllerResources> resources_;
  objc::Ref<VXComputerPickerViewController> viewController_;
  objc::Ref<VXComputerPickerSettings> settings_;
  objc::Weak<VXComputerPickerWindowControllerDelegate> delegate_;
  bool didLoad_ = false;
  std::int64_t modalVal_ = continueResponse;
  std::string interfaceFile_ = interfaceFileName;
};
