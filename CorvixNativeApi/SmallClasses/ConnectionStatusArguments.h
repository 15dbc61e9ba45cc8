/*
 * Two mutable holders that carry numbers and text without checking or interpreting them. An object
 * is either built complete through a constructor or make, or default-constructed and filled
 * afterwards by an initializer or the setters.
 */
#pragma once

#include <cstdint>
#include <string>

#include "Platform/ObjC/Object.h"

// The state of a connection as the native user interface is told it.
class ConnectionStatusArguments final : public objc::Object {
 public:
  // Needed for the initializers, which fill an object that already exists; until then it reads as
  // status 0, error 0 and no message.
  ConnectionStatusArguments() = default;
  ConnectionStatusArguments(std::int32_t status, std::int64_t errorNumber, std::string errorMessage)
      : status_(status), errorNumber_(errorNumber), errorMessage_(std::move(errorMessage)) {}
  // The defaults match what the shorter initializers pass, so make(2) equals an object initialized
  // with status 2 alone.
  static objc::Ref<ConnectionStatusArguments> make(std::int32_t status, std::int64_t errorNumber = 0,
                                                   std::string errorMessage = {}) {
    return std::make_shared<ConnectionStatusArguments>(status, errorNumber, std::move(errorMessage));
  }

  OBJC_OBJECT

  void initWithStatus(std::int32_t status, std::int64_t errorNumber, std::string errorMessage);

  std::int32_t status() const { return status_; }
  void setStatus(std::int32_t status) { status_ = status; }
  std::int64_t errorNumber() const { return errorNumber_; }
  void setErrorNumber(std::int64_t errorNumber) { errorNumber_ = errorNumber; }
  // Returns a reference into the object: copy it if it must outlast the next setErrorMessage,
  // initWithStatus or the object itself.
  const std::string& errorMessage() const { return errorMessage_; }
  void setErrorMessage(std::string errorMessage) { errorMessage_ = std::move(errorMessage); }

 private:
  std::int32_t status_ = 0;
  std::int64_t errorNumber_ = 0;
  std::string errorMessage_;
};

// The step of a connection under way.
class ConnectingSubStatusArguments final : public objc::Object {
 public:
  ConnectingSubStatusArguments() = default;
  // Explicit, so that a bare number isn't silently converted to an arguments object.
  explicit ConnectingSubStatusArguments(std::int32_t subStatus) : subStatus_(subStatus) {}

  OBJC_OBJECT

  std::int32_t connectingSubStatus() const { return subStatus_; }
  void setConnectingSubStatus(std::int32_t subStatus) { subStatus_ = subStatus; }

 private:
  std::int32_t subStatus_ = 0;
};
