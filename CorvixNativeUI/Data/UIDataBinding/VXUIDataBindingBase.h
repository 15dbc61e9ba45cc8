#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CorvixNativeUI/Core/Localization/VXLocalizer.h"
#include "CorvixNativeUI/Data/UIDataBinding/VXUIDataBinding.h"
#include "Platform/AppKit/Control.h"
#include "Platform/Base/Fatal.h"

// A binding whose behaviour lives in replaceable blocks, with harmless defaults: enabling switches the
// control and a control label, read-only does nothing, load and save do nothing and succeed. A kind
// installs its own blocks at creation; a core block set to nil falls back to the one the binding had
// at creation, so none of them is ever missing.
class VXUIDataBindingBase : public objc::Object, public VXUIDataBinding {
 public:
  VXUIDataBindingBase() = default;
  static objc::Ref<VXUIDataBindingBase> make(objc::Ref<ns::View> view, std::vector<std::string> dataKeys);
  OBJC_OBJECT

  objc::Ref<ns::View> view() const override { return view_; }
  std::vector<std::string> dataKeys() const override { return dataKeys_; }
  VXUIDataBindingOptionalText primaryDataKey() const override;

  objc::Ref<ns::View> labelView() const override { return labelView_; }
  void setLabelView(const objc::Ref<ns::View>& view) override;
  VXUIDataBindingOptionalText labelText() const override { return labelText_; }
  void setLabelText(const VXUIDataBindingOptionalText& text) override;
  // The bulk-edit text when one is set, else labelText.
  VXUIDataBindingOptionalText bulkEditLabelText() const override;
  void setBulkEditLabelText(const VXUIDataBindingOptionalText& text) override { bulkEditLabelText_ = text; }
  bool isAvailableInBulkEditMode() const override { return availableInBulkEditMode_; }
  void setIsAvailableInBulkEditMode(bool available) { availableInBulkEditMode_ = available; }
  VXUIDataBindingOptionalText tooltipText() const override { return tooltipText_; }
  // Also the control's tool tip ("" for nil); the label's is left alone.
  void setTooltipText(const VXUIDataBindingOptionalText& text) override;
  bool isOverridden() const override { return overridden_; }
  void setIsOverridden(bool overridden) override { overridden_ = overridden; }

  // The setters store the flag, then run the toggle block, on every set.
  bool isEnabled() const override { return enabled_; }
  void setIsEnabled(bool enabled) override;
  bool isReadOnly() const override { return readOnly_; }
  void setIsReadOnly(bool readOnly) override;

  VXUIDataBindingToggleBlock toggleEnabled() const override { return toggleEnabled_; }
  void setToggleEnabled(const VXUIDataBindingToggleBlock& block) override;
  VXUIDataBindingToggleBlock toggleReadOnly() const override { return toggleReadOnly_; }
  void setToggleReadOnly(const VXUIDataBindingToggleBlock& block) override;
  VXUIDataBindingKeysBlock bulkEditDataKeys() const override { return bulkEditDataKeys_; }
  void setBulkEditDataKeys(const VXUIDataBindingKeysBlock& block) override;
  VXUIDataBindingHookBlock willLoadData() const override { return willLoadData_; }
  void setWillLoadData(const VXUIDataBindingHookBlock& block) override { willLoadData_ = block; }
  VXUIDataBindingStepBlock loadData() const override { return loadData_; }
  void setLoadData(const VXUIDataBindingStepBlock& block) override;
  VXUIDataBindingHookBlock didLoadData() const override { return didLoadData_; }
  void setDidLoadData(const VXUIDataBindingHookBlock& block) override { didLoadData_ = block; }
  VXUIDataBindingStepBlock validateDataForSavingToDataContainer() const override { return validate_; }
  void setValidateDataForSavingToDataContainer(const VXUIDataBindingStepBlock& block) override { validate_ = block; }
  VXUIDataBindingHookBlock willSaveData() const override { return willSaveData_; }
  void setWillSaveData(const VXUIDataBindingHookBlock& block) override { willSaveData_ = block; }
  VXUIDataBindingStepBlock saveData() const override { return saveData_; }
  void setSaveData(const VXUIDataBindingStepBlock& block) override;
  VXUIDataBindingHookBlock didSaveData() const override { return didSaveData_; }
  void setDidSaveData(const VXUIDataBindingHookBlock& block) override { didSaveData_ = block; }

  // Writes labelText ("" for nil) into a text-field label; any other label is left alone.
  virtual void configureLabel();

  // The runtime's initWithView:dataKeys: on an allocated instance. Writes nothing into the view.
  void initWithView(objc::Ref<ns::View> view, std::vector<std::string> dataKeys);

  // The default blocks.
  static void defaultToggleEnabled(const objc::Ref<VXUIDataBinding>& binding, bool enabled);
  static std::vector<std::string> defaultBulkEditDataKeys(const objc::Ref<VXUIDataBinding>& binding,
                                                          const objc::Ref<VXDataContainer>& container);

  // The registration of initWithView:dataKeys: on a kind, which is made from its typed control only:
  // a stop as an unimplemented initializer.
  static objc::MethodDef refusedInitWithView();

 protected:
  // The kinds' side of the frame: the blocks a kind installs become the binding's creation blocks.
  void installToggleEnabled(VXUIDataBindingToggleBlock block);
  void installToggleReadOnly(VXUIDataBindingToggleBlock block);
  void installLoadData(VXUIDataBindingStepBlock block);
  void installSaveData(VXUIDataBindingStepBlock block);

  // For kinds whose read-only state is the control's enabled state: the control is enabled only while
  // the binding is enabled and not read-only, whichever flag was set last; a control label follows
  // isEnabled alone.
  void installEnabledUnlessReadOnly(const objc::Ref<ns::Control>& control);

  // The key a kind's load and save use: the first of those given at creation.
  const VXUIDataBindingOptionalText& firstKey() const { return firstKey_; }

  // The control a kind needs, or a stop naming the kind and the class it requires.
  template <class Control>
  static objc::Ref<Control> requireView(const objc::Ref<ns::View>& view, std::string_view kind,
                                        std::string_view controlClass) {
    auto control = std::dynamic_pointer_cast<Control>(view);
    if (!control) wrongView(kind, controlClass);
    return control;
  }
  [[noreturn]] static void wrongView(std::string_view kind, std::string_view controlClass);

  // The error of a failed container call: its own, else the data layer's generic one.
  static ns::ErrorRef containerError(ns::ErrorRef error);

  // A kind's load: with a key, the value read from the container goes to `show`; the container's
  // error leaves the control as it was. Without a key nothing happens.
  template <class Read, class Show>
  static ns::ErrorRef loadKey(const VXUIDataBindingOptionalText& key, const objc::Ref<VXDataContainer>& container,
                              Read read, Show show) {
    if (!key) return nullptr;
    if (!container) return containerError(nullptr);
    auto value = read(*container, *key);
    if (!value) return containerError(value.error());
    show(*value);
    return nullptr;
  }
  // A kind's save: with a key, `write` stores the control's value; the container's error on failure.
  template <class Write>
  static ns::ErrorRef saveKey(const VXUIDataBindingOptionalText& key, const objc::Ref<VXDataContainer>& container,
                              Write write) {
    if (!key) return nullptr;
    if (!container) return containerError(nullptr);
    const ns::Result<void> written = write(*container, *key);
    return written ? nullptr : containerError(written.error());
  }

  // The empty-text validators' verdict: nil for any text of at least one character, else the error
  // whose description is the localized "\"%@\" must not be empty." for the property.
  static ns::ErrorRef emptyTextError(const std::string& text, const std::string& propertyName,
                                     const objc::Ref<VXLocalizer>& localizer);

 private:
  void setUp(objc::Ref<ns::View> view, std::vector<std::string> dataKeys);
  objc::Ref<VXUIDataBinding> binding();

  objc::Ref<ns::View> view_;
  objc::Ref<ns::View> labelView_;
  std::vector<std::string> dataKeys_;
  VXUIDataBindingOptionalText firstKey_;
  bool availableInBulkEditMode_ = true;
  VXUIDataBindingOptionalText labelText_;
  VXUIDataBindingOptionalText bulkEditLabelText_;
  VXUIDataBindingOptionalText tooltipText_;
  bool overridden_ = false;
  bool enabled_ = true;
  bool readOnly_ = false;

  VXUIDataBindingToggleBlock createdToggleEnabled_ = &defaultToggleEnabled;
  VXUIDataBindingToggleBlock createdToggleReadOnly_ = [](const objc::Ref<VXUIDataBinding>&, bool) {};
  VXUIDataBindingKeysBlock createdBulkEditDataKeys_ = &defaultBulkEditDataKeys;
  VXUIDataBindingStepBlock createdLoadData_ = [](const objc::Ref<VXUIDataBinding>&, const objc::Ref<VXDataContainer>&) {
    return ns::ErrorRef();
  };
  VXUIDataBindingStepBlock createdSaveData_ = createdLoadData_;

  VXUIDataBindingToggleBlock toggleEnabled_ = createdToggleEnabled_;
  VXUIDataBindingToggleBlock toggleReadOnly_ = createdToggleReadOnly_;
  VXUIDataBindingKeysBlock bulkEditDataKeys_ = createdBulkEditDataKeys_;
  VXUIDataBindingHookBlock willLoadData_;
  VXUIDataBindingStepBlock loadData_ = createdLoadData_;
  VXUIDataBindingHookBlock didLoadData_;
  VXUIDataBindingStepBlock validate_;
  VXUIDataBindingHookBlock willSaveData_;
  VXUIDataBindingStepBlock saveData_ = createdSaveData_;
  VXUIDataBindingHookBlock didSaveData_;
};
