#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Platform/ObjC/Object.h"

namespace ns {

// A user name and password answered to an authentication challenge. Its description names no
// password.
class URLCredential final : public objc::Object {
 public:
  enum class Persistence : std::uint64_t { none = 0, forSession = 1, permanent = 2, synchronizable = 3 };

  URLCredential(std::string user, std::optional<std::string> password, Persistence persistence)
      : user_(std::move(user)), password_(std::move(password)), persistence_(persistence) {}
  static objc::Ref<URLCredential> make(std::string user, std::optional<std::string> password,
                                       Persistence persistence = Persistence::forSession) {
    return std::make_shared<URLCredential>(std::move(user), std::move(password), persistence);
  }
  // The persistence from its raw value, or nothing for an unknown one.
  static std::optional<Persistence> persistenceFromRawValue(std::uint64_t rawValue);
  OBJC_OBJECT
  std::string description() const override;

  const std::string& user() const { return user_; }
  const std::optional<std::string>& password() const { return password_; }
  bool hasPassword() const { return password_.has_value(); }
  Persistence persistence() const { return persistence_; }

 private:
  std::string user_;
  std::optional<std::string> password_;
  Persistence persistence_;
};

}  // namespace ns
