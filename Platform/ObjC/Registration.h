#pragma once

#include <fmt/format.h>

#include <expected>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "Platform/Base/Fatal.h"
#include "Platform/ObjC/Class.h"
#include "Platform/ObjC/Convert.h"

// Declarative registration of classes, categories and protocols. Each class's .cpp holds one table;
// registering only fills the runtime's tables.
namespace objc {

namespace detail {

template <class F>
struct Signature;

template <class R, class C, class... A>
struct Signature<R (C::*)(A...)> {
  using Result = R;
  using Self = C;
  using Args = std::tuple<A...>;
  static constexpr bool member = true;
};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) const> : Signature<R (C::*)(A...)> {
  using Self = const C;
};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) noexcept> : Signature<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) const noexcept> : Signature<R (C::*)(A...) const> {};

template <class R, class... A>
struct Signature<R (*)(A...)> {
  using Result = R;
  using Args = std::tuple<A...>;
  static constexpr bool member = false;
};
template <class R, class... A>
struct Signature<R (*)(A...) noexcept> : Signature<R (*)(A...)> {};

// A lambda or other function object: its call operator, read as a free function.
template <class F>
struct CallSignature : CallSignature<decltype(&F::operator())> {};
template <class R, class L, class... A>
struct CallSignature<R (L::*)(A...) const> : Signature<R (*)(A...)> {};
template <class R, class L, class... A>
struct CallSignature<R (L::*)(A...)> : Signature<R (*)(A...)> {};

template <class F>
using SignatureOf = std::conditional_t<std::is_member_function_pointer_v<F> || std::is_pointer_v<F>, Signature<F>,
                                       CallSignature<F>>;

template <class T>
struct IsResult : std::false_type {};
template <class T, class E>
struct IsResult<std::expected<T, E>> : std::true_type {};

template <class T>
std::remove_cvref_t<T> convertArgument(const Value& value, std::size_t index) {
  try {
    return from<T>(value);
  } catch (const ConversionError& e) {
    throw ConversionError(fmt::format("argument {}: {}", index + 1, e.what()));
  }
}

template <class R>
Value result(R&& r, ns::ErrorRef* error) {
  using Plain = std::remove_cvref_t<R>;
  if constexpr (IsResult<Plain>::value) {
    if (r) {
      if constexpr (std::is_void_v<typename Plain::value_type>)
        return true;
      else
        return to(std::move(*r));
    }
    if (error) *error = r.error();
    if constexpr (std::is_void_v<typename Plain::value_type>)
      return false;
    else
      return Value();
  } else {
    return to(std::forward<R>(r));
  }
}

template <class R, class Call>
Value invokeAndConvert(Call&& call, const Value& self, Selector selector, ns::ErrorRef* error) {
  if constexpr (std::is_void_v<R>) {
    call();
    return selector.isInitializer() ? self : Value();
  } else {
    return result(call(), error);
  }
}

template <class C>
C& selfAs(const Value& self) {
  const Id* object = self.object();
  if (!object) throw ConversionError("the receiver is not an object");
  if constexpr (std::is_base_of_v<Object, std::remove_const_t<C>>) {
    return static_cast<C&>(**object);
  } else {
    auto* p = dynamic_cast<C*>(object->get());
    if (!p) throw ConversionError("the receiver does not implement the method's interface");
    return *p;
  }
}

template <class F, class Sig, class... A, std::size_t... I>
Imp instanceImp(Selector selector, F f, std::tuple<A...>*, std::index_sequence<I...>) {
  return [f, selector](const Value& self, std::span<const Value> args, ns::ErrorRef* error) -> Value {
    if constexpr (Sig::member) {
      auto& receiver = selfAs<typename Sig::Self>(self);
      return invokeAndConvert<typename Sig::Result>(
          [&]() -> decltype(auto) { return (receiver.*f)(convertArgument<A>(args[I], I)...); }, self, selector, error);
    } else {
      using SelfArg = std::tuple_element_t<0, std::tuple<A...>>;
      using SelfType = std::remove_reference_t<SelfArg>;
      auto&& receiver = [&]() -> decltype(auto) {
        if constexpr (std::is_reference_v<SelfArg> && std::is_base_of_v<Object, std::remove_const_t<SelfType>>)
          return selfAs<SelfType>(self);
        else
          return from<SelfArg>(self);
      }();
      return invokeAndConvert<typename Sig::Result>(
          [&]() -> decltype(auto) {
            return f(receiver, convertArgument<std::tuple_element_t<I + 1, std::tuple<A...>>>(args[I], I)...);
          },
          self, selector, error);
    }
  };
}

template <class F, class Sig, class... A, std::size_t... I>
Imp classImp(Selector selector, F f, std::tuple<A...>*, std::index_sequence<I...>) {
  return [f, selector](const Value& self, std::span<const Value> args, ns::ErrorRef* error) -> Value {
    return invokeAndConvert<typename Sig::Result>(
        [&]() -> decltype(auto) { return f(convertArgument<A>(args[I], I)...); }, self, selector, error);
  };
}

void checkArity(Selector selector, std::size_t cppArguments);

}  // namespace detail

// An instance method: a member function of the class, or a callable whose first parameter is the
// receiver (for value-type classes such as NSString, or to reach the receiver as a reference).
struct MethodDef {
  template <class F>
  MethodDef(const char* name, F f) : selector(name) {
    using Sig = detail::SignatureOf<F>;
    constexpr std::size_t total = std::tuple_size_v<typename Sig::Args>;
    constexpr std::size_t arguments = Sig::member ? total : total - 1;
    detail::checkArity(selector, arguments);
    imp = detail::instanceImp<F, Sig>(selector, f, static_cast<typename Sig::Args*>(nullptr),
                                      std::make_index_sequence<arguments>{});
  }
  MethodDef(Selector name, Imp implementation) : selector(name), imp(std::move(implementation)) {}

  Selector selector;
  Imp imp;
};

// A class method: a static member function or callable taking the selector's arguments.
struct ClassMethodDef {
  template <class F>
  ClassMethodDef(const char* name, F f) : selector(name) {
    using Sig = detail::SignatureOf<F>;
    constexpr std::size_t arguments = std::tuple_size_v<typename Sig::Args>;
    detail::checkArity(selector, arguments);
    imp = detail::classImp<F, Sig>(selector, f, static_cast<typename Sig::Args*>(nullptr),
                                   std::make_index_sequence<arguments>{});
  }
  ClassMethodDef(Selector name, Imp implementation) : selector(name), imp(std::move(implementation)) {}

  Selector selector;
  Imp imp;
};

template <class T>
Id allocate() {
  return std::make_shared<T>();
}

struct ClassDef {
  std::string name;
  std::string superclass = "NSObject";
  Allocator alloc = nullptr;
  std::vector<std::string> protocols = {};
  std::vector<MethodDef> instanceMethods = {};
  std::vector<ClassMethodDef> classMethods = {};
};

class ClassRegistration {
 public:
  explicit ClassRegistration(ClassDef def);
  const Class& cls() const { return *cls_; }

 private:
  const Class* cls_;
};

// Methods added to a class registered elsewhere (the vx_ additions to platform classes).
struct CategoryDef {
  std::string className;
  std::vector<MethodDef> instanceMethods = {};
  std::vector<ClassMethodDef> classMethods = {};
};

class CategoryRegistration {
 public:
  explicit CategoryRegistration(CategoryDef def);
};

struct ProtocolDef {
  std::string name;
  std::vector<std::string> inherited = {"NSObject"};
  std::vector<std::string> selectors = {};
};

class ProtocolRegistration {
 public:
  explicit ProtocolRegistration(ProtocolDef def);
};

// The plain init of a class that needs arguments to be made: a programming error.
[[noreturn]] void initNotImplemented(const Value& self);
inline MethodDef unavailableInit() {
  return MethodDef(Selector("init"), [](const Value& self, std::span<const Value>, ns::ErrorRef*) -> Value {
    initNotImplemented(self);
  });
}

}  // namespace objc
