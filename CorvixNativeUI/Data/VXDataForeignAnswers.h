#pragma once

#include <string>
#include <string_view>

#include "CorvixNativeUI/Data/VXDataContainerErrors.h"
#include "CorvixNativeUI/Data/VXDataType.h"
#include "Platform/Base/Fatal.h"
#include "Platform/ObjC/Protocol.h"

class VXDataStore;

// How the data adapters read what a foreign container, store or context answers.
struct VXDataForeignAnswers {
  // The answer of a getter: nil is a failure with the error given (or the generic one), and a value of
  // another kind than asked for is a conversion failure.
  template <class T>
  static ns::Result<T> value(const objc::Value& answer, const ns::ErrorRef& error) {
    if (answer.isNil()) return ns::failure(VXDataContainerErrors::orMissing(error));
    try {
      return objc::from<T>(answer);
    } catch (const objc::ConversionError&) {
      return ns::failure(VXDataContainerErrors::valueConversionError());
    }
  }

  // The answer of a number getter: any number, as it is.
  static ns::Result<objc::Value> number(const objc::Value& answer, const ns::ErrorRef& error) {
    if (answer.isNil()) return ns::failure(VXDataContainerErrors::orMissing(error));
    if (!answer.isNumber()) return ns::failure(VXDataContainerErrors::valueConversionError());
    return answer;
  }

  // The answer of a setter or of withinContext:action:error:: anything but YES is a failure.
  static ns::Result<void> success(const objc::Value& answer, const ns::ErrorRef& error) {
    if (answer.isNumber() && answer.boolValue()) return {};
    return ns::failure(VXDataContainerErrors::orMissing(error));
  }

  // The answer of a property that cannot fail. One of the wrong kind, or nil where nil is not allowed,
  // breaks the protocol: a programming error of the foreign side.
  template <class T>
  static T property(const objc::Value& answer, std::string_view member, bool nilAllowed = false) {
    if (answer.isNil() && !nilAllowed) ns::fatal(std::string(member) + ": answered nil");
    try {
      return objc::from<T>(answer);
    } catch (const objc::ConversionError& e) {
      ns::fatal(std::string(member) + ": " + e.what());
    }
  }

  // The protocols' reading rules: getters and setters by the above; a property by its type, where a
  // Boolean or the container's store may be nil, and a nil data type is none.
  template <class R, class... A>
  static R answer(const objc::ForeignCall& call, const objc::Value& reply, const ns::ErrorRef& error, const A&...) {
    if constexpr (objc::detail::IsResult<R>::value) {
      using T = typename R::value_type;
      if constexpr (std::is_void_v<T>)
        return success(reply, error);
      else if constexpr (std::is_same_v<T, objc::Value>)
        return number(reply, error);
      else
        return value<T>(reply, error);
    } else if constexpr (std::is_same_v<R, objc::Value>) {
      return reply;
    } else if constexpr (std::is_same_v<R, objc::Ref<VXDataType>>) {
      if (reply.isNil()) return VXDataType::none();
      return property<R>(reply, std::string(call.protocol) + " " + call.selector.name());
    } else {
      constexpr bool nilAllowed = std::is_same_v<R, bool> || std::is_same_v<R, objc::Ref<VXDataStore>>;
      return property<R>(reply, std::string(call.protocol) + " " + call.selector.name(), nilAllowed);
    }
  }
};
