/*
 * Lets Objective-C callers create, fill and read two small value holders by selector. The status
 * initializers all end in the one initWithStatus defined below and the status class methods all
 * end in make, with 0 and "" standing in for whatever a shorter selector leaves out. A missing
 * message is turned into "" at this boundary, so the C++ side holds a plain string and can't tell
 * a missing message from an empty one.
 */
#include "CorvixNativeApi/SmallClasses/ConnectionStatusArguments.h"

#include <optional>

#include "Platform/ObjC/Registration.h"

namespace {

using Status = ConnectionStatusArguments;
using SubStatus = ConnectingSubStatusArguments;

}  // namespace

VX_CLASS(ConnectionStatusArguments,
         .instanceMethods = {
             {"initWithStatus:", [](Status& self, std::int32_t status) { self.initWithStatus(status, 0, ""); }},
             {"initWithStatus:andErrorNumber:",
              [](Status& self, std::int32_t status, std::int64_t error) { self.initWithStatus(status, error, ""); }},
             {"initWithStatus:andErrorNumber:andErrorMessage:",
              [](Status& self, std::int32_t status, std::int64_t error, const std::optional<std::string>& message) {
                self.initWithStatus(status, error, message.value_or(""));
              }},
             {"status", &Status::status},
             {"setStatus:", &Status::setStatus},
             {"errorNumber", &Status::errorNumber},
             {"setErrorNumber:", &Status::setErrorNumber},
             {"errorMessage", &Status::errorMessage},
             {"setErrorMessage:",
              [](Status& self, const std::optional<std::string>& message) { self.setErrorMessage(message.value_or("")); }},
         },
         .classMethods = {
             {"argumentsWithStatus:", [](std::int32_t status) { return Status::make(status); }},
             {"argumentsWithStatus:andErrorNumber:",
              [](std::int32_t status, std::int64_t error) { return Status::make(status, error); }},
             {"argumentsWithStatus:errorNumber:andErrorMessage:",
              [](std::int32_t status, std::int64_t error, const std::optional<std::string>& message) {
                // The selector for this form says errorNumber: where its shorter sibling and the
                // initializers say andErrorNumber:. Callers find methods by the exact spelling, so
                // the names can't be evened out here alone.
                return Status::make(status, error, message.value_or(""));
              }},
         });

// The sub-status is the whole state, so the initializer is bound straight to the setter, while the
// class method goes through the constructor.
VX_CLASS(ConnectingSubStatusArguments,
         .instanceMethods = {
             {"initWithConnectingSubStatus:", &SubStatus::setConnectingSubStatus},
             {"connectingSubStatus", &SubStatus::connectingSubStatus},
             {"setConnectingSubStatus:", &SubStatus::setConnectingSubStatus},
         },
         .classMethods = {
             {"argumentsWithConnectingSubStatus:",
              [](std::int32_t subStatus) { return std::make_shared<SubStatus>(subStatus); }},
         });

// Replaces all three fields together, so a reused object keeps nothing of its earlier status:
// after (3, 7, "x"), a call with (1, 0, "") leaves 1, 0 and "".
void ConnectionStatusArguments::initWithStatus(std::int32_t status, std::int64_t errorNumber, std::string errorMessage) {
  status_ = status;
  errorNumber_ = errorNumber;
  errorMessage_ = std::move(errorMessage);
}
