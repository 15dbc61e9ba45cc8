#pragma once

#include <exception>
#include <optional>
#include <string>

#include "Platform/ObjC/Object.h"

namespace ns {

// What platform code raises (NSException). Turning one into an error is always explicit.
class Exception : public std::exception {
 public:
  Exception(std::string name, std::string reason, std::optional<objc::Dictionary> userInfo = std::nullopt)
      : name_(std::move(name)), reason_(std::move(reason)), userInfo_(std::move(userInfo)) {}

  const std::string& name() const { return name_; }
  const std::string& reason() const { return reason_; }
  const std::optional<objc::Dictionary>& userInfo() const { return userInfo_; }
  const char* what() const noexcept override { return reason_.c_str(); }

 private:
  std::string name_;
  std::string reason_;
  std::optional<objc::Dictionary> userInfo_;
};

// An exception as a runtime object, as a bridge callback hands it back to be raised natively.
class ExceptionObject final : public objc::Object {
 public:
  explicit ExceptionObject(Exception exception) : exception_(std::move(exception)) {}
  OBJC_OBJECT
  const Exception& exception() const { return exception_; }
  [[noreturn]] void raise() const { throw exception_; }

 private:
  Exception exception_;
};

}  // namespace ns
