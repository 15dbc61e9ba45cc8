#pragma once

#include <string>

#include "CorvixNativeUI/UI/Specialized/CredentialPicker/VXCredentialPickerWindowControllerRow.h"
#include "Platform/ObjC/Object.h"

// A heading row of the credential picker ("Favorite Credentials", "All Credentials"), made only
// by the picker.
class VXCredentialPickerWindowControllerGroup final : public objc::Object, public VXCredentialPickerWindowControllerRow {
 public:
  explicit VXCredentialPickerWindowControllerGroup(std::string name) : name_(std::move(name)) {}
  static objc::Ref<VXCredentialPickerWindowControllerGroup> make(std::string name) {
    return std::make_shared<VXCredentialPickerWindowControllerGroup>(std::move(name));
  }
  OBJC_OBJECT

  const std::string& name() const { return name_; }

 private:
  std::string name_;
};
