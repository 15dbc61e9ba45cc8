/*
 * Turns the number objects of the scalar getters into plain C++ values. Each typed getter calls
 * its virtual number getter, lets numberOf() settle failures, then converts. The protocol's
 * selector table is built here too.
 */
#include "CorvixNativeUI/Data/VXDataContainer.h"

#include "CorvixNativeUI/Data/VXDataForeignAnswers.h"
#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "Platform/ObjC/Send.h"

namespace {

// The number that a scalar getter answered, else the container's error (or the generic one).
ns::Result<objc::Value> numberOf(ns::Result<objc::Value> answer) {
  if (!answer) return ns::failure(VXDataContainerErrors::orMissing(std::move(answer.error())));
  // A success holding something other than a number counts as a failure, so the conversions below
  // always receive a number.
  if (!answer->isNumber()) return ns::failure(VXDataContainerErrors::missingError());
  return answer;
}

}  // namespace

std::vector<objc::MethodDef> VXDataContainer::methods() {
  return OBJC_PROTOCOL_METHODS(VXDataContainer, VX_DATA_CONTAINER_PROTOCOL);
}

ns::Result<bool> VXDataContainer::boolValue(const std::string& key) {
  const auto number = numberOf(boolNumber(key));
  if (!number) return ns::failure(number.error());
  return number->boolValue();
}

ns::Result<std::int32_t> VXDataContainer::int32Value(const std::string& key) {
  const auto number = numberOf(int32Number(key));
  if (!number) return ns::failure(number.error());
  // The cast drops the high bits, so int32Number() has to answer a number within range, as the
  // user-defaults container does by refusing 2147483648.
  return static_cast<std::int32_t>(number->int64Value());
}

ns::Result<std::int64_t> VXDataContainer::int64Value(const std::string& key) {
  const auto number = numberOf(int64Number(key));
  if (!number) return ns::failure(number.error());
  return number->int64Value();
}

ns::Result<double> VXDataContainer::doubleValue(const std::string& key) {
  const auto number = numberOf(doubleNumber(key));
  if (!number) return ns::failure(number.error());
  return number->doubleValue();
}

ns::ErrorRef VXDataContainer::unknownError() { return vx_errorWithDescription("Unknown Error"); }

OBJC_PROTOCOL(VXDataContainer, VX_DATA_CONTAINER_PROTOCOL, VXDataForeignAnswers);
