/*
 * Holds the picker's starting values as one object with getters and no setters for single values.
 * make creates it from plain strings, and initWithMode writes all the fields. The mode is kept as
 * a raw integer so that a number outside the enum can still be read back, with effectiveMode
 * giving the usable form.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "CorvixNativeUI/UI/Specialized/CredentialPicker/VXCredentialPickerWindowControllerMode.h"
#include "Platform/ObjC/Object.h"

// What the credential picker starts with. Every value is kept as given; a mode outside 0 to 2 is
// kept too and the picker treats it as selecting a credential.
class VXCredentialPickerWindowControllerConfiguration final : public objc::Object {
 public:
  using Mode = VXCredentialPickerWindowControllerMode;
  static objc::Ref<VXCredentialPickerWindowControllerConfiguration> make(std::int64_t mode, std::string title,
                                                                         std::string subtitle, std::string searchString,
                                                                         bool showRequestPermissions, std::string username,
                                                                         std::string password);
  OBJC_OBJECT

  std::int64_t mode() const { return mode_; }
  // Raw 1 gives specifyUsernameAndPassword. For 7 the conversion yields nothing, so value_or
  // supplies selectCredential, while mode() still returns 7. Code that branches on the mode needs
  // this getter, not the raw one.
  Mode effectiveMode() const { return vx_credentialPickerModeFromRawValue(mode_).value_or(Mode::selectCredential); }
  const std::string& title() const { return title_; }
  const std::string& subtitle() const { return subtitle_; }
  const std::string& searchString() const { return searchString_; }
  bool showRequestPermissions() const { return showRequestPermissions_; }
  const std::string& username() const { return username_; }
  const std::string& password() const { return password_; }

  // Nil texts read "".
  void initWithMode(std::int64_t mode, const std::optional<std::string>& title, const std::optional<std::string>& subtitle,
                    const std::optional<std::string>& searchString, bool showRequestPermissions,
                    const std::optional<std::string>& username, const std::optional<std::string>& password);

 private:
  std::int64_t mode_ = 0;
  std::string title_, subtitle_, searchString_;
  bool showRequestPermissions_ = false;
  std::string username_, password_;
};
