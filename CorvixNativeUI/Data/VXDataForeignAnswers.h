#pragma once

#include <fmt/format.h>

#include <string_view>

#include "CorvixNativeUI/Data/VXDataContainerErrors.h"
#include "Platform/Base/Fatal.h"
#include "Platform/ObjC/Convert.h"

// How the data adapters read what a foreign container, store or context answers.
namespace VXDataForeignAnswers {

// The answer of a getter: nil is a failure with the error given (or the generic one), and a value of
// another kind than asked for is a conversion failure.
template <class T>
ns::Result<T> value(const objc::Value& answer, const ns::ErrorRef& error) {
  if (answer.isNil()) return ns::failure(VXDataContainerErrors::orMissing(error));
  try {
    return objc::from<T>(answer);
  } catch (const objc::ConversionError&) {
    return ns::failure(VXDataContainerErrors::valueConversionError());
  }
}

// The answer of a number getter: any number, as it is.
inline ns::Result<objc::Value> number(const objc::Value& answer, const ns::ErrorRef& error) {
  if (answer.isNil()) return ns::failure(VXDataContainerErrors::orMissing(error));
  if (!answer.isNumber()) return ns::failure(VXDataContainerErrors::valueConversionError());
  return answer;
}

// The answer of a setter or of withinContext:action:error:: anything but YES is a failure.
inline ns::Result<void> success(const objc::Value& answer, const ns::ErrorRef& error) {
  if (answer.isNumber() && answer.boolValue()) return {};
  return ns::failure(VXDataContainerErrors::orMissing(error));
}

// The answer of a property that cannot fail. One of the wrong kind, or nil where nil is not allowed,
// breaks the protocol: a programming error of the foreign side.
template <class T>
T property(const objc::Value& answer, std::string_view member, bool nilAllowed = false) {
  if (answer.isNil() && !nilAllowed) ns::fatal(fmt::format("{}: answered nil", member));
  try {
    return objc::from<T>(answer);
  } catch (const objc::ConversionError& e) {
    ns::fatal(fmt::format("{}: {}", member, e.what()));
  }
}

}  // namespace VXDataForeignAnswers
