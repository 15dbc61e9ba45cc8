#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "Platform/ObjC/Error.h"
#include "Platform/ObjC/Object.h"

// What the user entered in the KeePass unlock sheet: which parts of the composite key are on, the
// master password and the key file's path.
//
// The keyed record (to_json / fromJSON: "masterPasswordEnabled", "keyFileEnabled",
// "masterPassword", "keyFile", in that order) holds the master password in clear. It is offered to
// callers that store the info themselves; the framework never encodes or stores it.
class VXKeePassAuthenticationInfo final : public objc::Object {
 public:
  static objc::Ref<VXKeePassAuthenticationInfo> make(bool masterPasswordEnabled, bool keyFileEnabled,
                                                     std::string masterPassword, std::string keyFile);
  OBJC_OBJECT
  // Nil texts read "".
  void initWithMasterPasswordEnabled(bool masterPasswordEnabled, bool keyFileEnabled,
                                     const std::optional<std::string>& masterPassword,
                                     const std::optional<std::string>& keyFile);

  bool masterPasswordEnabled() const { return masterPasswordEnabled_; }
  bool keyFileEnabled() const { return keyFileEnabled_; }
  const std::string& masterPassword() const { return masterPassword_; }
  const std::string& keyFile() const { return keyFile_; }
  // Never the password or the key file.
  std::string description() const override;

  // All four keys with their own types (a number is no Boolean); other keys are ignored. A failure
  // names the key, never a value, and makes no info.
  static ns::Result<objc::Ref<VXKeePassAuthenticationInfo>> fromJSON(const nlohmann::ordered_json& record);
  static ns::Result<objc::Ref<VXKeePassAuthenticationInfo>> fromJSONText(std::string_view text);

 private:
  bool masterPasswordEnabled_ = false;
  bool keyFileEnabled_ = false;
  std::string masterPassword_;
  std::string keyFile_;
};

void to_json(nlohmann::ordered_json& record, const VXKeePassAuthenticationInfo& info);
