#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "CorvixNativeUI/Core/Localization/VXLocalizer.h"
#include "CorvixNativeUI/UI/Specialized/Sort/DataModel/VXCorvaneSortSettings.h"
#include "CorvixNativeUI/UI/Specialized/Sort/DataModel/VXCorvaneSortSettingsViewControllerResources.h"
#include "CorvixNativeUI/UI/Specialized/Sort/View/VXCorvaneSortSettingsViewControllerDelegate.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/ImageView.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/ViewController.h"

// The outlets of "VXCorvaneSortSettingsView": type, name, capitalised name.
#define VX_CORVANE_SORT_SETTINGS_VIEW_OUTLETS(X)                                     \
  X(ns::ImageView, imageViewHeader, ImageViewHeader)                                 \
  X(ns::TextField, textFieldHeader, TextFieldHeader)                                 \
  X(ns::TextField, textFieldSortCriteria1Label, TextFieldSortCriteria1Label)         \
  X(ns::PopUpButton, popupButtonSortCriteria1, PopupButtonSortCriteria1)             \
  X(ns::PopUpButton, popupButtonSortOrder1, PopupButtonSortOrder1)                   \
  X(ns::TextField, textFieldSortCriteria2Label, TextFieldSortCriteria2Label)         \
  X(ns::PopUpButton, popupButtonSortCriteria2, PopupButtonSortCriteria2)             \
  X(ns::PopUpButton, popupButtonSortOrder2, PopupButtonSortOrder2)                   \
  X(ns::TextField, textFieldSortCriteria3Label, TextFieldSortCriteria3Label)         \
  X(ns::PopUpButton, popupButtonSortCriteria3, PopupButtonSortCriteria3)             \
  X(ns::PopUpButton, popupButtonSortOrder3, PopupButtonSortOrder3)                   \
  X(ns::Button, checkBoxApplyToSubfolders, CheckBoxApplyToSubfolders)                \
  X(ns::Button, checkBoxSetAsNewDefaultSortSettings, CheckBoxSetAsNewDefaultSortSettings)

// Lets the user choose up to three sort keys with their directions for a folder's objects,
// whether the order applies to sub-folders and whether it becomes the new default. Shows a
// settings record and reads a new one back from its controls; sorts nothing itself. Main thread
// only.
class VXCorvaneSortSettingsViewController final : public ns::ViewController {
 public:
  static constexpr const char* interfaceFileName = "VXCorvaneSortSettingsView";

  VXCorvaneSortSettingsViewController() = default;
  // Raises NSInvalidArgumentException without a localizer or resources. The interface file may be
  // another builder's, for tests.
  static objc::Ref<VXCorvaneSortSettingsViewController> make(
      objc::Ref<VXLocalizer> localizer, objc::Ref<VXCorvaneSortSettingsViewControllerResources> resources,
      std::string interfaceFile = interfaceFileName);
  OBJC_OBJECT
  void initWithLocalizer(objc::Ref<VXLocalizer> localizer,
                         objc::Ref<VXCorvaneSortSettingsViewControllerResources> resources);
  std::optional<std::string> nibName() const override { return interfaceFile_; }

#define VX_OUTLET_ACCESSORS(Type, name, Name)                                    \
  objc::Ref<Type> name() const { NS_MAIN_THREAD_ONLY(); return name##_.lock(); } \
  void set##Name(const objc::Ref<Type>& view) { NS_MAIN_THREAD_ONLY(); name##_ = view; }
  VX_CORVANE_SORT_SETTINGS_VIEW_OUTLETS(VX_OUTLET_ACCESSORS)
#undef VX_OUTLET_ACCESSORS

  const objc::Ref<VXLocalizer>& localizer() const { NS_MAIN_THREAD_ONLY(); return localizer_; }
  const objc::Ref<VXCorvaneSortSettingsViewControllerResources>& resources() const { NS_MAIN_THREAD_ONLY(); return resources_; }
  objc::Ref<VXCorvaneSortSettingsViewControllerDelegate> delegate() const { NS_MAIN_THREAD_ONLY(); return delegate_.lock(); }
  void setDelegate(const objc::Ref<VXCorvaneSortSettingsViewControllerDelegate>& delegate) {
    NS_MAIN_THREAD_ONLY();
    delegate_ = delegate;
  }

  // A new record from the controls each time; none/ascending and NO before the view loads.
  objc::Ref<VXCorvaneSortSettings> sortSettings() const;
  // Kept, and shown once the view is loaded. Raises NSInvalidArgumentException for nil.
  void setSortSettings(const objc::Ref<VXCorvaneSortSettings>& settings);
  bool showSetAsNewDefaultSortSetting() const;
  void setShowSetAsNewDefaultSortSetting(bool show);
  bool setAsNewDefaultSortSetting() const;
  void setSetAsNewDefaultSortSetting(bool set);

  void viewDidLoad() override;
  bool becomeFirstResponder() override;

 private:
  void loadLanguage();
  void fillPopUps();
  void show(const VXCorvaneSortSettings& settings);

#define VX_OUTLET_MEMBER(Type, name, Name) objc::Weak<Type> name##_;
  VX_CORVANE_SORT_SETTINGS_VIEW_OUTLETS(VX_OUTLET_MEMBER)
#undef VX_OUTLET_MEMBER
  bool didLoad_ = false;
  std::string interfaceFile_ = interfaceFileName;
  objc::Ref<VXCorvaneSortSettings> initialSortSettings_;
  objc::Ref<VXLocalizer> localizer_;
  objc::Ref<VXCorvaneSortSettingsViewControllerResources> resources_;
  objc::Weak<VXCorvaneSortSettingsViewControllerDelegate> delegate_;
};
