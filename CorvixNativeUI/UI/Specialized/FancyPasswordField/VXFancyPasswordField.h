#pragma once

#include <atomic>
#include <string>

#include "CorvixNativeUI/Core/Localization/VXLocalizer.h"
#include "CorvixNativeUI/UI/Generic/PasswordField/VXPasswordField.h"
#include "CorvixNativeUI/UI/Specialized/FancyPasswordField/VXFancyPasswordFieldDefaultGeneratorDelegate.h"
#include "CorvixNativeUI/UI/Specialized/FancyPasswordField/VXFancyPasswordFieldGeneratorDelegate.h"
#include "CorvixNativeUI/UI/Specialized/FancyPasswordField/VXFancyPasswordFieldResources.h"
#include "CorvixNativeUI/UI/Specialized/PasswordGenerator/VXPasswordGeneratorSettingsPopoverController.h"
#include "Platform/AppKit/Button.h"

// The credential dialogs' password box: the strength-meter field with optional buttons beside it
// (a toggle between bullets and clear text, a generate button that opens the generator settings
// and writes a new password at once) and an optional copy button that puts the password on the
// general pasteboard, where it stays. Buttons the field makes itself sit right of it, each as
// high as the field, taking their width off the field's; buttons given from outside are never
// moved. Main thread only, except isShowingBullets, which any thread may set.
class VXFancyPasswordField : public VXPasswordField, public VXPasswordGeneratorSettingsPopoverControllerDelegate {
 public:
  using DefaultGeneratorDelegate = VXFancyPasswordFieldDefaultGeneratorDelegate;

  VXFancyPasswordField() = default;
  ~VXFancyPasswordField() override;
  VXFancyPasswordField(const VXFancyPasswordField&) = delete;
  VXFancyPasswordField& operator=(const VXFancyPasswordField&) = delete;
  static objc::Ref<VXFancyPasswordField> make(ns::Rect frame = {});
  OBJC_OBJECT

  void initWithFrame(ns::Rect frame) override;
  void initWithCoder(ns::KeyedUnarchiver& coder) override;

  // What a field takes when it is made; later changes reach only fields made afterwards. Nil
  // raises NSInvalidArgumentException.
  static objc::Ref<VXLocalizer> sharedLocalizer();
  static void setSharedLocalizer(const objc::Ref<VXLocalizer>& localizer);
  static objc::Ref<VXFancyPasswordFieldResources> sharedResources();
  static void setSharedResources(const objc::Ref<VXFancyPasswordFieldResources>& resources);
  // Held strongly here; nil leaves new fields without one.
  static objc::Ref<VXFancyPasswordFieldGeneratorDelegate> sharedGeneratorDelegate();
  static void setSharedGeneratorDelegate(const objc::Ref<VXFancyPasswordFieldGeneratorDelegate>& delegate);

  // Nil raises NSInvalidArgumentException and changes nothing.
  const objc::Ref<VXLocalizer>& localizer() const { NS_MAIN_THREAD_ONLY(); return localizer_; }
  void setLocalizer(const objc::Ref<VXLocalizer>& localizer);
  const objc::Ref<VXFancyPasswordFieldResources>& resources() const { NS_MAIN_THREAD_ONLY(); return resources_; }
  // Also gives the strength meter the resources' labels and colours; buttons keep their images.
  void setResources(const objc::Ref<VXFancyPasswordFieldResources>& resources);
  // Held weakly: once no one else holds it, the field has none and generates nothing.
  objc::Ref<VXFancyPasswordFieldGeneratorDelegate> generatorDelegate() const;
  void setGeneratorDelegate(const objc::Ref<VXFancyPasswordFieldGeneratorDelegate>& delegate);

  bool isShowingBullets() const { return showingBullets_.load(); }
  // From any thread: returns once the main thread shows the change.
  void setIsShowingBullets(bool showing);
  virtual void toggleShowingBullets();

  objc::Ref<ns::Button> toggleButton() const { NS_MAIN_THREAD_ONLY(); return toggleButton_; }
  void setToggleButton(const objc::Ref<ns::Button>& button);
  objc::Ref<ns::Button> passwordGeneratorButton() const { NS_MAIN_THREAD_ONLY(); return generatorButton_; }
  void setPasswordGeneratorButton(const objc::Ref<ns::Button>& button);
  objc::Ref<ns::Button> copyButton() const { NS_MAIN_THREAD_ONLY(); return copyButton_; }
  void setCopyButton(const objc::Ref<ns::Button>& button);
  bool hasToggleButton() const { NS_MAIN_THREAD_ONLY(); return toggleButton_ != nullptr; }
  void setHasToggleButton(bool has);
  bool hasPasswordGeneratorButton() const { NS_MAIN_THREAD_ONLY(); return generatorButton_ != nullptr; }
  void setHasPasswordGeneratorButton(bool has);

  // The generate button follows enabled and editable together; the others stay as they are.
  void setEnabled(bool enabled) override;
  void setEditable(bool editable) override;

  void toggleButtonAction();
  void passwordGeneratorButtonAction();
  void copyButtonAction();

  void passwordGeneratorSettingsPopoverControllerSettingsDidChange(
      VXPasswordGeneratorSettingsPopoverController* controller,
      const objc::Ref<VXPasswordGeneratorSettings>& settings) override;
  void passwordGeneratorSettingsPopoverControllerDidClose(VXPasswordGeneratorSettingsPopoverController* controller) override;

  // The popover controller while the generator settings are open.
  const objc::Ref<VXPasswordGeneratorSettingsPopoverController>& passwordGeneratorSettingsPopoverController() const {
    NS_MAIN_THREAD_ONLY();
    return popoverController_;
  }

 private:
  enum class Kind { toggle, generator };
  objc::Ref<VXFancyPasswordField> me() const;
  void commonSetUp();
  void showBullets(bool showing);
  std::string toggleToolTip() const;
  void addButton(Kind kind);
  void removeButton(Kind kind);
  void assignButton(objc::Ref<ns::Button>& slot, const objc::Ref<ns::Button>& button, const char* action,
                    bool& addedAutomatically);
  void layOutButtons(double widthChange);
  void placeButtons();
  void dropPopoverController();
  bool canGenerate() const { return isEnabled() && isEditable(); }

  objc::Ref<VXLocalizer> localizer_;
  objc::Ref<VXFancyPasswordFieldResources> resources_;
  objc::Weak<VXFancyPasswordFieldGeneratorDelegate> generatorDelegate_;
  std::atomic<bool> showingBullets_ = true;
  objc::Ref<ns::Button> toggleButton_;
  objc::Ref<ns::Button> generatorButton_;
  objc::Ref<ns::Button> copyButton_;
  bool toggleButtonAddedAutomatically_ = false;
  bool generatorButtonAddedAutomatically_ = false;
  bool wasShowingBulletsBeforePasswordGenerator_ = false;
  objc::Ref<VXPasswordGeneratorSettingsPopoverController> popoverController_;
};
