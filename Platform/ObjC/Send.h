#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "Platform/ObjC/Class.h"
#include "Platform/ObjC/Convert.h"
#include "Platform/ObjC/Selector.h"

// Dynamic dispatch by selector, walking superclasses, on objects, value-type values and classes.
namespace objc {

// The runtime class of any value: its object's class, the value type's class (NSString, NSNumber,
// …), or for a class the class itself; nullptr for nil.
const Class* classOf(const Value& value);

// Sends a selector. To nil it answers nil. To a class, "alloc" answers a new uninitialised instance,
// and an init… selector or "new" allocates and initialises in one step. An unknown selector raises
// NSInvalidArgumentException ("-[Class selector]: unrecognized selector sent to instance 0x…").
Value sendv(const Value& receiver, Selector selector, std::span<const Value> args, ns::ErrorRef* error = nullptr);

// A result of the wrong kind is a programming error naming the class and selector.
[[noreturn]] void resultConversionFailed(const Value& receiver, Selector selector, const ConversionError& error);

template <class R>
R resultAs(const Value& result, const Value& receiver, Selector selector) {
  try {
    return from<R>(result);
  } catch (const ConversionError& e) {
    resultConversionFailed(receiver, selector, e);
  }
}

template <class R = Value, class... A>
R send(const Value& receiver, Selector selector, A&&... args) {
  const std::array<Value, sizeof...(A)> values{to(std::forward<A>(args))...};
  if constexpr (std::is_void_v<R>)
    sendv(receiver, selector, values);
  else
    return resultAs<R>(sendv(receiver, selector, values), receiver, selector);
}

// The same for a selector ending in "error:": the error comes back through `error`.
template <class R = Value, class... A>
R sendWithError(const Value& receiver, Selector selector, ns::ErrorRef& error, A&&... args) {
  const std::array<Value, sizeof...(A)> values{to(std::forward<A>(args))...};
  if constexpr (std::is_void_v<R>)
    sendv(receiver, selector, values, &error);
  else
    return resultAs<R>(sendv(receiver, selector, values, &error), receiver, selector);
}

bool respondsToSelector(const Value& receiver, Selector selector);
bool conformsToProtocol(const Value& receiver, std::string_view protocol);
bool isKindOfClass(const Value& receiver, const Class& cls);
// The receiver's description: a string unchanged, a number in decimal, an object by "description".
std::string description(const Value& value);

}  // namespace objc
