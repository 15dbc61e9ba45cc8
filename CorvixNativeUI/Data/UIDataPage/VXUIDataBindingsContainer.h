#pragma once

#include <cstdint>
#include <vector>

#include "CorvixNativeUI/Data/UIDataBinding/VXUIDataBinding.h"
#include "CorvixNativeUI/Data/UIDataPage/VXUIDataState.h"

// The bindings of one property page, driven together in list order: load, validate and save stop at
// the first binding whose step fails, with that binding's error. Validate and save do nothing until a
// load has once reached its end. The page's enabled and read-only flags reach every binding on every
// set; bulk-edit mode disables the bindings that carry data or cannot take part.
class VXUIDataBindingsContainer final : public objc::Object {
 public:
  VXUIDataBindingsContainer() = default;
  static objc::Ref<VXUIDataBindingsContainer> make(std::vector<objc::Ref<VXUIDataBinding>> uiBindings);
  OBJC_OBJECT

  // The runtime's initWithUIBindings: on an allocated instance. Sends nothing to the bindings.
  void initWithUIBindings(std::vector<objc::Ref<VXUIDataBinding>> uiBindings);

  const std::vector<objc::Ref<VXUIDataBinding>>& uiBindings() const { return uiBindings_; }
  // Stored as given, any integer; VXUIDataState names the known ones.
  std::int64_t dataState() const { return dataState_; }
  void setDataState(std::int64_t state) { dataState_ = state; }
  bool dataWasLoaded() const { return dataWasLoaded_; }
  void setDataWasLoaded(bool loaded) { dataWasLoaded_ = loaded; }

  bool isEnabled() const { return enabled_; }
  void setIsEnabled(bool enabled);
  bool isInBulkEditMode() const { return inBulkEditMode_; }
  void setIsInBulkEditMode(bool inBulkEditMode);
  bool isReadOnly() const { return readOnly_; }
  void setIsReadOnly(bool readOnly);

  ns::Result<void> loadData(const objc::Ref<VXDataContainer>& container);
  ns::Result<void> validateDataForSaving(const objc::Ref<VXDataContainer>& container);
  ns::Result<void> saveData(const objc::Ref<VXDataContainer>& container);

 private:
  std::vector<objc::Ref<VXUIDataBinding>> uiBindings_;
  std::int64_t dataState_ = rawValue(VXUIDataState::initial);
  bool dataWasLoaded_ = false;
  bool enabled_ = true;
  bool inBulkEditMode_ = false;
  bool readOnly_ = false;
};
