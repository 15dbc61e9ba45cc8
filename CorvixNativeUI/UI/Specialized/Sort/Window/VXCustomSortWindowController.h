#pragma once

#include <optional>
#include <string>

#include "CorvixNativeUI/Core/Localization/VXLocalizer.h"
#include "CorvixNativeUI/UI/Specialized/Sort/View/VXCorvaneSortSettingsViewController.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/WindowController.h"

// The "Custom Sort" dialog: the sort settings view with OK and Cancel, a sheet on a visible parent
// window or else a titled modal window, run on the one modal loop. runAsModalSheet answers YES for
// OK only; an end from outside answers NO. Main thread only.
class VXCustomSortWindowController final : public ns::WindowController {
 public:
  static constexpr const char* interfaceFileName = "VXCustomSortWindow";
  // The hosted view stands this much taller than its own height, above the buttons.
  static constexpr double buttonAreaHeight = 61;

  VXCustomSortWindowController() = default;
  ~VXCustomSortWindowController() override;
  // The interface file may be another builder's, for tests.
  static objc::Ref<VXCustomSortWindowController> make(const objc::Ref<VXLocalizer>& localizer,
                                                      const objc::Ref<VXCorvaneSortSettingsViewControllerResources>& resources,
                                                      const objc::Ref<ns::Window>& parentWindow,
                                                      std::string interfaceFile = interfaceFileName);
  OBJC_OBJECT
  // Nil localizer or resources raise NSInvalidArgumentException; the parent may be nil.
  void initWithLocalizer(const objc::Ref<VXLocalizer>& localizer,
                         const objc::Ref<VXCorvaneSortSettingsViewControllerResources>& resources,
                         const objc::Ref<ns::Window>& parentWindow);

  const objc::Ref<VXLocalizer>& localizer() const { return localizer_; }
  objc::Ref<ns::Window> parentWindow() const { return parentWindow_; }
  const objc::Ref<VXCorvaneSortSettingsViewController>& viewController() const { return viewController_; }
  objc::Ref<VXCorvaneSortSettings> sortSettings() const { return viewController_->sortSettings(); }
  void setSortSettings(const objc::Ref<VXCorvaneSortSettings>& settings) { viewController_->setSortSettings(settings); }
  bool setAsNewDefaultSortSetting() const { return viewController_->setAsNewDefaultSortSetting(); }
  void setSetAsNewDefaultSortSetting(bool set) { viewController_->setSetAsNewDefaultSortSetting(set); }

  objc::Ref<ns::Button> buttonOK() const { return buttonOK_.lock(); }
  void setButtonOK(const objc::Ref<ns::Button>& button) { buttonOK_ = button; }
  objc::Ref<ns::Button> buttonCancel() const { return buttonCancel_.lock(); }
  void setButtonCancel(const objc::Ref<ns::Button>& button) { buttonCancel_ = button; }
  void buttonOKAction(const objc::Value& sender);
  void buttonCancelAction(const objc::Value& sender);

  bool runAsModalSheet();

  std::optional<std::string> windowNibName() const override { return interfaceFile_; }
  void windowDidLoad() override;

 private:
  objc::Ref<VXLocalizer> localizer_;
  objc::Ref<ns::Window> parentWindow_;
  objc::Ref<VXCorvaneSortSettingsViewController> viewController_;
  objc::Weak<ns::Button> buttonCancel_;
  objc::Weak<ns::Button> buttonOK_;
  bool didLoad_ = false;
  std::string interfaceFile_ = interfaceFileName;
};
