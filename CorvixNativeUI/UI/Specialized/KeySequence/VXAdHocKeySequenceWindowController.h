#pragma once

#include <optional>
#include <string>

#include "CorvixNativeUI/UI/Specialized/KeySequence/VXAdHocKeySequenceWindowControllerResources.h"
#include "CorvixNativeUI/UI/Specialized/KeySequence/VXKeySequenceViewController.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/WindowController.h"

// The sheet in which the user types a key sequence for one-time use: the key-sequence editor with
// OK and Cancel, run modal on the main thread. runAsModalSheet answers YES for OK; the sequence, as
// typed, is then in keySequence. An end from outside (an aborted session, the sheet list ending
// every sheet, the window closed) answers NO.
class VXAdHocKeySequenceWindowController : public ns::WindowController {
 public:
  static constexpr const char* interfaceFileName = "VXAdHocKeySequenceWindow";

  VXAdHocKeySequenceWindowController() = default;
  ~VXAdHocKeySequenceWindowController() override;
  OBJC_OBJECT
  // Nil for the resources, the token manager or the editor's resources raises
  // NSInvalidArgumentException; the delegate may be nil.
  void initWithResources(const objc::Ref<VXAdHocKeySequenceWindowControllerResources>& resources,
                         const objc::Ref<VXReplacementTokenManager>& manager,
                         const objc::Ref<VXKeySequenceViewControllerResources>& viewControllerResources,
                         const objc::Ref<VXKeySequenceViewControllerDelegate>& viewControllerDelegate);

  const objc::Ref<VXAdHocKeySequenceWindowControllerResources>& resources() const { return resources_; }
  const objc::Ref<VXKeySequenceViewController>& keySequenceViewController() const { return keySequenceViewController_; }
  std::string keySequence() const { return keySequenceViewController_->keySequence(); }

  bool runAsModalSheet();

  objc::Ref<ns::Button> buttonOK() const { return buttonOK_.lock(); }
  void setButtonOK(const objc::Ref<ns::Button>& button) { buttonOK_ = button; }
  objc::Ref<ns::Button> buttonCancel() const { return buttonCancel_.lock(); }
  void setButtonCancel(const objc::Ref<ns::Button>& button) { buttonCancel_ = button; }
  void buttonOK_action(const objc::Value& sender);
  void buttonCancel_action(const objc::Value& sender);

  std::optional<std::string> windowNibName() const override { return std::string(interfaceFileName); }
  void windowDidLoad() override;

 private:
  objc::Ref<VXAdHocKeySequenceWindowControllerResources> resources_;
  objc::Ref<VXKeySequenceViewController> keySequenceViewController_;
  objc::Weak<ns::Button> buttonCancel_;
  objc::Weak<ns::Button> buttonOK_;
};
