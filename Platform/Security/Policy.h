#pragma once

#include <optional>
#include <string>

#include "Platform/ObjC/Object.h"

namespace ns {

// What a trust evaluation checks (SecPolicy): the chain and its validity dates, and for the SSL
// kinds also the server purpose and, when one is given, the host name. Immutable.
class Policy final : public objc::Object {
 public:
  enum class Kind { basicX509, ssl };
  Policy(Kind kind, std::optional<std::string> hostName) : kind_(kind), hostName_(std::move(hostName)) {}
  OBJC_OBJECT

  static objc::Ref<Policy> basicX509() { return std::make_shared<Policy>(Kind::basicX509, std::nullopt); }
  static objc::Ref<Policy> ssl(std::optional<std::string> hostName = std::nullopt) {
    return std::make_shared<Policy>(Kind::ssl, std::move(hostName));
  }

  Kind kind() const { return kind_; }
  const std::optional<std::string>& hostName() const { return hostName_; }

 private:
  Kind kind_;
  std::optional<std::string> hostName_;
};

}  // namespace ns
