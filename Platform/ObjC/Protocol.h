#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "Platform/ObjC/Error.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

// A protocol is declared once, as a list of its selectors, and everything else is derived from it:
// the interface's pure virtual members, the runtime protocol, the adapter through which native code
// calls a foreign object, and (for protocols that native classes adopt) the registration of the
// interface's members.
//
// The list is a macro taking X and a context C; each entry is
//   X(C, Result, member, "selector:", qualifier, ParameterTypes...)
// where qualifier is const or empty. A trailing ns::ErrorRef& parameter is the selector's error
// out-argument. Types holding a comma need an alias.
//
//   #define VX_GREETER_PROTOCOL(X, C) X(C, std::string, greet, "greet:", const, const std::string&)
//   class VXGreeter { public: virtual ~VXGreeter() = default; OBJC_PROTOCOL_MEMBERS(VX_GREETER_PROTOCOL) };
//   OBJC_FOREIGN_ADAPTER(VXGreeter, VX_GREETER_PROTOCOL)
// and in its .cpp:
//   OBJC_PROTOCOL(VXGreeter, VX_GREETER_PROTOCOL, objc::ForeignAnswers);
namespace objc {

// Where a foreign answer came from, for the reading rules and their messages.
struct ForeignCall {
  const char* protocol;
  ForeignObject& foreign;
  Selector selector;
};

// The default reading of a foreign object's answers: a value of the declared type (anything else is
// a programming error of the foreign side); for a Result, the error it answered, else its value.
struct ForeignAnswers {
  template <class R, class... A>
  static R answer(const ForeignCall& call, const Value& reply, const ns::ErrorRef& error, const A&...) {
    if constexpr (std::is_void_v<R>) {
      return;
    } else if constexpr (detail::IsResult<R>::value) {
      using T = typename R::value_type;
      if (error) return ns::failure(error);
      if constexpr (std::is_void_v<T>) {
        if (reply.isNumber() && reply.boolValue()) return {};
        return ns::failure(ns::Error::make("NSCocoaErrorDomain", 0));
      } else {
        if (reply.isNil()) return ns::failure(ns::Error::make("NSCocoaErrorDomain", 0));
        return resultAs<T>(reply, call.foreign.self(), call.selector);
      }
    } else {
      return resultAs<R>(reply, call.foreign.self(), call.selector);
    }
  }
};

namespace detail {

template <class... A>
constexpr bool endsWithErrorSlot() {
  if constexpr (sizeof...(A) == 0)
    return false;
  else
    return std::is_same_v<std::tuple_element_t<sizeof...(A) - 1, std::tuple<A...>>, ns::ErrorRef&>;
}

}  // namespace detail

// Sends the selector to the foreign object and reads the answer by the protocol's rules.
template <class R, class Policy, class... A>
R foreignCall(const char* protocol, ForeignObject& foreign, Selector selector, A&&... args) {
  const ForeignCall call{protocol, foreign, selector};
  if constexpr (detail::endsWithErrorSlot<A...>()) {
    auto all = std::forward_as_tuple(args...);
    ns::ErrorRef& error = std::get<sizeof...(A) - 1>(all);
    return [&]<std::size_t... I>(std::index_sequence<I...>) -> R {
      const std::array<Value, sizeof...(I)> values{to(std::get<I>(all))...};
      const Value answer = sendv(foreign.self(), selector, values, &error);
      return Policy::template answer<R>(call, answer, error, std::get<I>(all)...);
    }(std::make_index_sequence<sizeof...(A) - 1>{});
  } else {
    const std::array<Value, sizeof...(A)> values{to(args)...};
    ns::ErrorRef error;
    const Value answer = sendv(foreign.self(), selector, values, &error);
    return Policy::template answer<R>(call, answer, error, args...);
  }
}

}  // namespace objc

#define OBJC_STRINGIZE_(x) #x
#define OBJC_STRINGIZE(x) OBJC_STRINGIZE_(x)

#define OBJC_NARGS(...) OBJC_NARGS_(__VA_ARGS__ __VA_OPT__(, ) 8, 7, 6, 5, 4, 3, 2, 1, 0)
#define OBJC_NARGS_(_1, _2, _3, _4, _5, _6, _7, _8, N, ...) N

#define OBJC_PARAMS(...) OBJC_CONCAT(OBJC_PARAMS_, OBJC_NARGS(__VA_ARGS__))(__VA_ARGS__)
#define OBJC_PARAMS_0()
#define OBJC_PARAMS_1(a) a p1
#define OBJC_PARAMS_2(a, b) a p1, b p2
#define OBJC_PARAMS_3(a, b, c) a p1, b p2, c p3
#define OBJC_PARAMS_4(a, b, c, d) a p1, b p2, c p3, d p4
#define OBJC_PARAMS_5(a, b, c, d, e) a p1, b p2, c p3, d p4, e p5
#define OBJC_PARAMS_6(a, b, c, d, e, f) a p1, b p2, c p3, d p4, e p5, f p6
#define OBJC_PARAMS_7(a, b, c, d, e, f, g) a p1, b p2, c p3, d p4, e p5, f p6, g p7
#define OBJC_PARAMS_8(a, b, c, d, e, f, g, h) a p1, b p2, c p3, d p4, e p5, f p6, g p7, h p8

#define OBJC_ARGS(...) OBJC_CONCAT(OBJC_ARGS_, OBJC_NARGS(__VA_ARGS__))
#define OBJC_ARGS_0
#define OBJC_ARGS_1 , p1
#define OBJC_ARGS_2 , p1, p2
#define OBJC_ARGS_3 , p1, p2, p3
#define OBJC_ARGS_4 , p1, p2, p3, p4
#define OBJC_ARGS_5 , p1, p2, p3, p4, p5
#define OBJC_ARGS_6 , p1, p2, p3, p4, p5, p6
#define OBJC_ARGS_7 , p1, p2, p3, p4, p5, p6, p7
#define OBJC_ARGS_8 , p1, p2, p3, p4, p5, p6, p7, p8

#define OBJC_CONTEXT_INTERFACE(Interface, Policy) Interface
#define OBJC_CONTEXT_POLICY(Interface, Policy) Policy

#define OBJC_PROTOCOL_PURE(C, R, member, selector, qualifier, ...) \
  virtual R member(OBJC_PARAMS(__VA_ARGS__)) qualifier = 0;
#define OBJC_PROTOCOL_OVERRIDE(C, R, member, selector, qualifier, ...) \
  R member(OBJC_PARAMS(__VA_ARGS__)) qualifier override;
#define OBJC_PROTOCOL_SELECTOR(C, R, member, selector, qualifier, ...) selector,
#define OBJC_PROTOCOL_ADAPTER_METHOD(C, R, member, selector, qualifier, ...)                                    \
  R OBJC_CONCAT(OBJC_CONTEXT_INTERFACE C, ForeignAdapter)::member(OBJC_PARAMS(__VA_ARGS__)) qualifier {         \
    static const ::objc::Selector s(selector);                                                                  \
    return ::objc::foreignCall<R, OBJC_CONTEXT_POLICY C>(OBJC_STRINGIZE(OBJC_CONTEXT_INTERFACE C), foreign(), \
                                                         s OBJC_ARGS(__VA_ARGS__));                             \
  }
#define OBJC_PROTOCOL_NATIVE_METHOD(C, R, member, selector, qualifier, ...) \
  ::objc::MethodDef(selector, static_cast<R (OBJC_CONTEXT_INTERFACE C::*)(__VA_ARGS__) qualifier>(&OBJC_CONTEXT_INTERFACE C::member)),

// Inside the interface class: the protocol's members, pure virtual.
#define OBJC_PROTOCOL_MEMBERS(LIST) LIST(OBJC_PROTOCOL_PURE, )

// After the interface class: the adapter that answers the interface by sending to a foreign object.
#define OBJC_FOREIGN_ADAPTER(Interface, LIST)                                           \
  class Interface##ForeignAdapter final : public Interface, public ::objc::ForeignAdapter { \
   public:                                                                              \
    using ForeignAdapter::ForeignAdapter;                                               \
    LIST(OBJC_PROTOCOL_OVERRIDE, )                                                      \
  };

// In the interface's .cpp: the runtime protocol (named as the interface; further ProtocolDef fields,
// .inherited and .initializers, may follow), its adapter, and the adapter's members reading answers by Policy.
#define OBJC_PROTOCOL(Interface, LIST, Policy, ...)                                                            \
  namespace {                                                                                                  \
  const ::objc::ProtocolRegistration OBJC_CONCAT(objcProtocol, __LINE__){                                      \
      {.name = #Interface, .selectors = {LIST(OBJC_PROTOCOL_SELECTOR, )} __VA_OPT__(, ) __VA_ARGS__}};         \
  const ::objc::AdapterRegistration<Interface, Interface##ForeignAdapter> OBJC_CONCAT(objcAdapter, __LINE__){ \
      #Interface};                                                                                             \
  }                                                                                                            \
  LIST(OBJC_PROTOCOL_ADAPTER_METHOD, (Interface, Policy))

// The same for a protocol that only native classes implement: the runtime protocol alone.
#define OBJC_NATIVE_PROTOCOL(Interface, LIST, ...)                                                     \
  namespace {                                                                                          \
  const ::objc::ProtocolRegistration OBJC_CONCAT(objcProtocol, __LINE__){                              \
      {.name = #Interface, .selectors = {LIST(OBJC_PROTOCOL_SELECTOR, )} __VA_OPT__(, ) __VA_ARGS__}}; \
  }

// The registration of the interface's members under the protocol's selectors, for native classes
// that adopt it (their ClassDef lists these among its instance methods).
#define OBJC_PROTOCOL_METHODS(Interface, LIST) \
  std::vector<::objc::MethodDef> { LIST(OBJC_PROTOCOL_NATIVE_METHOD, (Interface, void)) }
