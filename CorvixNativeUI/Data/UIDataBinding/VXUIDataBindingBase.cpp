/*
 * Implements the general binding: it keeps a control, its keys and its label, and holds
 * replaceable blocks that enable the control and move its value. Both make and the runtime's
 * initializer go through setUp. Each core block is held twice, as the creation block and as the
 * current one, and a setter given nil copies the first over the second. Setting a state flag
 * stores it, then calls the current toggle block with the binding itself, from which the block can
 * read the other flag and the label.
 */
#include "CorvixNativeUI/Data/UIDataBinding/VXUIDataBindingBase.h"

#include <fmt/format.h>

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "CorvixNativeUI/Data/VXDataContainerErrors.h"
#include "Platform/AppKit/Control.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/ObjC/Send.h"

namespace {

using B = VXUIDataBindingBase;

std::vector<objc::MethodDef> baseMethods() {
  auto methods = OBJC_PROTOCOL_METHODS(VXUIDataBinding, VX_UI_DATA_BINDING_PROTOCOL);
  // The protocol has just a getter for isAvailableInBulkEditMode, so the setter is added here with
  // the other selectors of the class.
  methods.insert(methods.end(), {
                                    objc::unavailableInit(),
                                    {"initWithView:dataKeys:", &B::initWithView},
                                    {"setIsAvailableInBulkEditMode:", &B::setIsAvailableInBulkEditMode},
                                    {"configureLabel", &B::configureLabel},
                                });
  return methods;
}

// What a text-field label shows for a label text.
void showLabelText(const objc::Ref<ns::View>& label, const VXUIDataBindingOptionalText& text) {
  // A null label, or one that is not a text field, casts to null and is skipped, so the label view
  // and its text can be set in either order.
  if (const auto field = std::dynamic_pointer_cast<ns::TextField>(label)) field->setStringValue(text.value_or(""));
}

}  // namespace

VX_CLASS(VXUIDataBindingBase, .protocols = {"VXUIDataBinding"}, .instanceMethods = baseMethods());

objc::Ref<VXUIDataBindingBase> VXUIDataBindingBase::make(objc::Ref<ns::View> view, std::vector<std::string> dataKeys) {
  auto binding = std::make_shared<VXUIDataBindingBase>();
  binding->setUp(std::move(view), std::move(dataKeys));
  return binding;
}

void VXUIDataBindingBase::initWithView(objc::Ref<ns::View> view, std::vector<std::string> dataKeys) {
  setUp(std::move(view), std::move(dataKeys));
}

void VXUIDataBindingBase::setUp(objc::Ref<ns::View> view, std::vector<std::string> dataKeys) {
  view_ = std::move(view);
  dataKeys_ = std::move(dataKeys);
  // With keys "a" and "b" firstKey_ becomes "a"; a new binding without keys leaves it nil, and
  // loadKey and saveKey then succeed without touching the container.
  if (!dataKeys_.empty()) firstKey_ = dataKeys_.front();
}

objc::Ref<VXUIDataBinding> VXUIDataBindingBase::binding() {
  // VXUIDataBinding and objc::Object are separate bases, so the pointer goes down to the class
  // that has both before it converts to the interface.
  return std::static_pointer_cast<VXUIDataBindingBase>(self());
}

VXUIDataBindingOptionalText VXUIDataBindingBase::primaryDataKey() const {
  if (dataKeys_.empty()) return std::nullopt;
  return dataKeys_.front();
}

void VXUIDataBindingBase::setLabelView(const objc::Ref<ns::View>& view) {
  labelView_ = view;
  showLabelText(labelView_, labelText_);
}

void VXUIDataBindingBase::setLabelText(const VXUIDataBindingOptionalText& text) {
  labelText_ = text;
  showLabelText(labelView_, labelText_);
}

void VXUIDataBindingBase::configureLabel() { showLabelText(labelView_, labelText_); }

VXUIDataBindingOptionalText VXUIDataBindingBase::bulkEditLabelText() const {
  // A set but empty text still counts as set: labelText "Name" shows through for nil, not for "".
  return bulkEditLabelText_ ? bulkEditLabelText_ : labelText_;
}

void VXUIDataBindingBase::setTooltipText(const VXUIDataBindingOptionalText& text) {
  tooltipText_ = text;
  if (view_) view_->setToolTip(text.value_or(""));
}

void VXUIDataBindingBase::setIsEnabled(bool enabled) {
  enabled_ = enabled;
  // The copy keeps the running block alive if it calls setToggleEnabled on this binding, which
  // would otherwise destroy the function in mid-call.
  const auto block = toggleEnabled_;
  block(binding(), enabled);
}

void VXUIDataBindingBase::setIsReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  const auto block = toggleReadOnly_;
  block(binding(), readOnly);
}

void VXUIDataBindingBase::setToggleEnabled(const VXUIDataBindingToggleBlock& block) {
  // An empty std::function throws when called, and setIsEnabled calls without a check, so nil must
  // not be stored.
  toggleEnabled_ = block ? block : createdToggleEnabled_;
}

void VXUIDataBindingBase::setToggleReadOnly(const VXUIDataBindingToggleBlock& block) {
  toggleReadOnly_ = block ? block : createdToggleReadOnly_;
}

void VXUIDataBindingBase::setBulkEditDataKeys(const VXUIDataBindingKeysBlock& block) {
  bulkEditDataKeys_ = block ? block : createdBulkEditDataKeys_;
}

void VXUIDataBindingBase::setLoadData(const VXUIDataBindingStepBlock& block) {
  loadData_ = block ? block : createdLoadData_;
}

void VXUIDataBindingBase::setSaveData(const VXUIDataBindingStepBlock& block) {
  saveData_ = block ? block : createdSaveData_;
}

void VXUIDataBindingBase::installToggleEnabled(VXUIDataBindingToggleBlock block) {
  // Overwrites the current block as well as the fallback, so installing after a caller's
  // setToggleEnabled would discard that caller's block. Nothing runs until a flag is set.
  createdToggleEnabled_ = std::move(block);
  toggleEnabled_ = createdToggleEnabled_;
}

void VXUIDataBindingBase::installToggleReadOnly(VXUIDataBindingToggleBlock block) {
  createdToggleReadOnly_ = std::move(block);
  toggleReadOnly_ = createdToggleReadOnly_;
}

void VXUIDataBindingBase::installLoadData(VXUIDataBindingStepBlock block) {
  createdLoadData_ = std::move(block);
  loadData_ = createdLoadData_;
}

void VXUIDataBindingBase::installSaveData(VXUIDataBindingStepBlock block) {
  createdSaveData_ = std::move(block);
  saveData_ = createdSaveData_;
}

void VXUIDataBindingBase::installEnabledUnlessReadOnly(const objc::Ref<ns::Control>& control) {
  installToggleEnabled([control](const objc::Ref<VXUIDataBinding>& binding, bool enabled) {
    // If read-only is set first and then enabled is set to true, this gives true && !true, so the
    // control stays disabled while its label is enabled.
    control->setEnabled(enabled && !(binding && binding->isReadOnly()));
    if (const auto label = std::dynamic_pointer_cast<ns::Control>(binding ? binding->labelView() : nullptr))
      label->setEnabled(enabled);
  });
  installToggleReadOnly([control](const objc::Ref<VXUIDataBinding>& binding, bool readOnly) {
    // Leaving read-only enables the control only if isEnabled is still true; the label is not
    // touched.
    control->setEnabled((!binding || binding->isEnabled()) && !readOnly);
  });
}

void VXUIDataBindingBase::defaultToggleEnabled(const objc::Ref<VXUIDataBinding>& binding, bool enabled) {
  if (!binding) return;
  // A view that is not a control is skipped, and the read-only flag is not consulted.
  if (const auto control = std::dynamic_pointer_cast<ns::Control>(binding->view())) control->setEnabled(enabled);
  if (const auto label = std::dynamic_pointer_cast<ns::Control>(binding->labelView())) label->setEnabled(enabled);
}

std::vector<std::string> VXUIDataBindingBase::defaultBulkEditDataKeys(const objc::Ref<VXUIDataBinding>& binding,
                                                                      const objc::Ref<VXDataContainer>&) {
  return binding ? binding->dataKeys() : std::vector<std::string>{};
}

void VXUIDataBindingBase::wrongView(std::string_view kind, std::string_view controlClass) {
  ns::fatal(fmt::format("{} requires view to be a {}", kind, controlClass));
}

objc::MethodDef VXUIDataBindingBase::refusedInitWithView() {
  return objc::MethodDef(objc::Selector("initWithView:dataKeys:"),
                         [](const objc::Value& self, std::span<const objc::Value>, ns::ErrorRef*) -> objc::Value {
                           // The class is looked up from the receiver, so one definition reports
                           // the right name for each kind that registers it.
                           const objc::Class* cls = objc::classOf(self);
                           ns::fatal(fmt::format("{}: init(view:dataKeys:) has not been implemented",
                                                 cls ? cls->name() : "nil"));
                         });
}

ns::ErrorRef VXUIDataBindingBase::containerError(ns::ErrorRef error) {
  // A null error means success to callers of a step block, so a failure that brings no error of
  // its own needs a substitute.
  return VXDataContainerErrors::orMissing(std::move(error));
}

ns::ErrorRef VXUIDataBindingBase::emptyTextError(const std::string& text, const std::string& propertyName,
                                                 const objc::Ref<VXLocalizer>& localizer) {
  if (!text.empty()) return nullptr;
  const std::string key = "\"%@\" must not be empty.";
  // Without a localizer the English sentence is built directly: "Title" gives "Title" in quotes,
  // followed by must not be empty.
  return vx_errorWithDescription(localizer ? localizer->localize(key, propertyName)
                                           : "\"" + propertyName + "\" must not be empty.");
}
