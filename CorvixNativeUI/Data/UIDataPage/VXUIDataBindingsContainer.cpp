/*
 * Drives a page's bindings as one unit. Load, validate and save walk the list in order, run each
 * binding's step and return at the first error; load and save also call a hook before and after
 * the step. A load that gets through the whole list sets a flag, and validate and save succeed
 * without asking a binding until it is set. The page's flags are stored here and passed on to the
 * bindings, which apply them to their views.
 */
#include "CorvixNativeUI/Data/UIDataPage/VXUIDataBindingsContainer.h"

namespace {

using C = VXUIDataBindingsContainer;

// A step's error; a binding of the managed program may answer no step block, which does nothing.
ns::ErrorRef run(const VXUIDataBindingStepBlock& step, const objc::Ref<VXUIDataBinding>& binding,
                 const objc::Ref<VXDataContainer>& container) {
  return step ? step(binding, container) : nullptr;
}

void run(const VXUIDataBindingHookBlock& hook, const objc::Ref<VXUIDataBinding>& binding,
         const objc::Ref<VXDataContainer>& container) {
  if (hook) hook(binding, container);
}

}  // namespace

VX_CLASS(VXUIDataBindingsContainer,
         .instanceMethods = {
             objc::unavailableInit(),
             {"initWithUIBindings:", &C::initWithUIBindings},
             {"uiBindings", &C::uiBindings},
             {"dataState", &C::dataState},
             {"setDataState:", &C::setDataState},
             {"dataWasLoaded", &C::dataWasLoaded},
             {"setDataWasLoaded:", &C::setDataWasLoaded},
             {"isEnabled", &C::isEnabled},
             {"setIsEnabled:", &C::setIsEnabled},
             {"isInBulkEditMode", &C::isInBulkEditMode},
             {"setIsInBulkEditMode:", &C::setIsInBulkEditMode},
             {"isReadOnly", &C::isReadOnly},
             {"setIsReadOnly:", &C::setIsReadOnly},
             {"loadDataFromDataContainer:error:", &C::loadData},
             {"validateDataForSavingToDataContainer:error:", &C::validateDataForSaving},
             {"saveDataInDataContainer:error:", &C::saveData},
         });

objc::Ref<VXUIDataBindingsContainer> VXUIDataBindingsContainer::make(std::vector<objc::Ref<VXUIDataBinding>> uiBindings) {
  auto container = std::make_shared<VXUIDataBindingsContainer>();
  container->initWithUIBindings(std::move(uiBindings));
  return container;
}

void VXUIDataBindingsContainer::initWithUIBindings(std::vector<objc::Ref<VXUIDataBinding>> uiBindings) {
  // The loops below use each binding without a null check, so empty entries must be dropped here.
  std::erase(uiBindings, nullptr);
  uiBindings_ = std::move(uiBindings);
}

void VXUIDataBindingsContainer::setIsEnabled(bool enabled) {
  enabled_ = enabled;
  // Sent even when the value is unchanged, because a single binding may have been switched on its
  // own or by bulk-edit mode.
  for (const auto& binding : uiBindings_) binding->setIsEnabled(enabled);
}

void VXUIDataBindingsContainer::setIsReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  for (const auto& binding : uiBindings_) binding->setIsReadOnly(readOnly);
}

void VXUIDataBindingsContainer::setIsInBulkEditMode(bool inBulkEditMode) {
  inBulkEditMode_ = inBulkEditMode;
  // Leaving the mode enables nothing again; that takes a call of setIsEnabled(true). The page's
  // own enabled flag is not touched by the mode, so it can be true while bindings are disabled.
  if (!inBulkEditMode) return;
  for (const auto& binding : uiBindings_)
    if (!binding->isAvailableInBulkEditMode() || binding->primaryDataKey()) binding->setIsEnabled(false);
}

ns::Result<void> VXUIDataBindingsContainer::loadData(const objc::Ref<VXDataContainer>& container) {
  for (const auto& binding : uiBindings_) {
    run(binding->willLoadData(), binding, container);
    // A failing binding has had its will hook but gets no did hook. Bindings before it keep what
    // they loaded, and those after it are not asked.
    if (auto error = run(binding->loadData(), binding, container)) return ns::failure(std::move(error));
    run(binding->didLoadData(), binding, container);
  }
  // Reached only when no step failed, which includes an empty list. A later failed load leaves an
  // earlier true in place, so saving stays possible.
  dataWasLoaded_ = true;
  return {};
}

ns::Result<void> VXUIDataBindingsContainer::validateDataForSaving(const objc::Ref<VXDataContainer>& container) {
  if (!dataWasLoaded_) return {};
  for (const auto& binding : uiBindings_)
    if (auto error = run(binding->validateDataForSavingToDataContainer(), binding, container))
      return ns::failure(std::move(error));
  return {};
}

ns::Result<void> VXUIDataBindingsContainer::saveData(const objc::Ref<VXDataContainer>& container) {
  // Before a finished load the views may not show the stored data, and a save would write their
  // contents over it.
  if (!dataWasLoaded_) return {};
  for (const auto& binding : uiBindings_) {
    run(binding->willSaveData(), binding, container);
    // Bindings ahead of the failing one have already written, and nothing here takes that back.
    // Validation is not run from here either: the caller has to do it first.
    if (auto error = run(binding->saveData(), binding, container)) return ns::failure(std::move(error));
    run(binding->didSaveData(), binding, container);
  }
  return {};
}
