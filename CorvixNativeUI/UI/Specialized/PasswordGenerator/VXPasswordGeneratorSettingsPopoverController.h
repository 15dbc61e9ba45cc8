#pragma once

#include <memory>

#include "CorvixNativeUI/UI/Specialized/PasswordGenerator/VXPasswordGeneratorSettingsViewController.h"
#include "Platform/AppKit/Popover.h"

class VXPasswordGeneratorSettingsPopoverController;

// Hears the settings the user now has, and the popover's closing (C++ only). A closing reported
// while the controller is being destroyed names no controller.
class VXPasswordGeneratorSettingsPopoverControllerDelegate {
 public:
  virtual ~VXPasswordGeneratorSettingsPopoverControllerDelegate() = default;
  virtual void passwordGeneratorSettingsPopoverControllerSettingsDidChange(
      VXPasswordGeneratorSettingsPopoverController* controller, const objc::Ref<VXPasswordGeneratorSettings>& settings) = 0;
  virtual void passwordGeneratorSettingsPopoverControllerDidClose(VXPasswordGeneratorSettingsPopoverController* controller) = 0;
};

// Shows the generator settings once, in a transient popover below a view, and reports the
// settings and the closing to its delegate. Released while open, it closes the popover.
class VXPasswordGeneratorSettingsPopoverController final : public objc::Object,
                                                           public VXPasswordGeneratorSettingsViewControllerDelegate {
 public:
  VXPasswordGeneratorSettingsPopoverController() = default;
  ~VXPasswordGeneratorSettingsPopoverController() override;
  VXPasswordGeneratorSettingsPopoverController(const VXPasswordGeneratorSettingsPopoverController&) = delete;
  VXPasswordGeneratorSettingsPopoverController& operator=(const VXPasswordGeneratorSettingsPopoverController&) = delete;
  // A missing localizer raises NSInvalidArgumentException.
  static objc::Ref<VXPasswordGeneratorSettingsPopoverController> make(const objc::Ref<VXLocalizer>& localizer);
  OBJC_OBJECT
  void initWithLocalizer(const objc::Ref<VXLocalizer>& localizer);

  // A missing view or settings raises NSInvalidArgumentException.
  void show(const objc::Ref<ns::View>& view, const objc::Ref<VXPasswordGeneratorSettings>& settings,
            std::string interfaceFile = VXPasswordGeneratorSettingsViewController::interfaceFileName);
  void popoverDidClose(const objc::Ref<ns::Notification>& notification);

  std::shared_ptr<VXPasswordGeneratorSettingsPopoverControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<VXPasswordGeneratorSettingsPopoverControllerDelegate>& delegate) { delegate_ = delegate; }
  const objc::Ref<ns::Popover>& popover() const { return popover_; }
  const objc::Ref<VXPasswordGeneratorSettingsViewController>& viewController() const { return viewController_; }

  void passwordGeneratorSettingsViewControllerSettingsDidChange(
      VXPasswordGeneratorSettingsViewController& controller, const objc::Ref<VXPasswordGeneratorSettings>& settings) override;

 private:
  void closeDown(VXPasswordGeneratorSettingsPopoverController* reported);

  objc::Ref<VXLocalizer> localizer_;
  std::weak_ptr<VXPasswordGeneratorSettingsPopoverControllerDelegate> delegate_;
  objc::Ref<ns::Popover> popover_;
  objc::Ref<VXPasswordGeneratorSettingsViewController> viewController_;
  objc::Id closeObserver_;
};
