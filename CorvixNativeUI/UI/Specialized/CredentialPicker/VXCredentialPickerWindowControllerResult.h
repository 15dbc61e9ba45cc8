#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "CorvixNativeUI/UI/Specialized/CredentialPicker/VXCredentialPickerWindowControllerMode.h"
#include "Platform/ObjC/Object.h"

// The credential picker's answer: the mode, and the chosen credential's identifier (mode 0, when
// a credential row was selected) or the typed user name and password (mode 1). Made only by the
// picker; the typed password is the caller's to keep or drop.
class VXCredentialPickerWindowControllerResult final : public objc::Object {
 public:
  using Mode = VXCredentialPickerWindowControllerMode;
  VXCredentialPickerWindowControllerResult(Mode mode, std::optional<std::string> selectedCredentialID,
                                           std::optional<std::string> username, std::optional<std::string> password)
      : mode_(mode),
        selectedCredentialID_(std::move(selectedCredentialID)),
        username_(std::move(username)),
        password_(std::move(password)) {}
  static objc::Ref<VXCredentialPickerWindowControllerResult> make(Mode mode, std::optional<std::string> selectedCredentialID,
                                                                  std::optional<std::string> username,
                                                                  std::optional<std::string> password) {
    return std::make_shared<VXCredentialPickerWindowControllerResult>(mode, std::move(selectedCredentialID),
                                                                      std::move(username), std::move(password));
  }
  OBJC_OBJECT

  Mode mode() const { return mode_; }
  const std::optional<std::string>& selectedCredentialID() const { return selectedCredentialID_; }
  const std::optional<std::string>& username() const { return username_; }
  const std::optional<std::string>& password() const { return password_; }

 private:
  Mode mode_;
  std::optional<std::string> selectedCredentialID_;
  std::optional<std::string> username_;
  std::optional<std::string> password_;
};
