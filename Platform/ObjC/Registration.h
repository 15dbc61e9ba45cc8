#pragma once

#include <cstring>
#include <expected>
#include <memory>
#include <new>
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
// registering only fills the runtime's tables. Each entry becomes a plain function (one per
// callable type) that reads the registered callable back from its method.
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

[[noreturn]] void argumentConversionFailed(std::size_t index, const ConversionError& error);

// Kinds held inside a value, which a parameter taking them by const reference reads in place.
template <class T>
const T* viewOf(const Value& value) {
  if constexpr (std::is_same_v<T, std::string>) return value.string();
  else if constexpr (std::is_same_v<T, ns::Data>) return value.data();
  else if constexpr (std::is_same_v<T, Array>) return value.array();
  else return value.dictionary();
}
template <class T>
inline constexpr bool readInPlace =
    std::is_lvalue_reference_v<T> && std::is_const_v<std::remove_reference_t<T>> &&
    (std::is_same_v<std::remove_cvref_t<T>, std::string> || std::is_same_v<std::remove_cvref_t<T>, ns::Data> ||
     std::is_same_v<std::remove_cvref_t<T>, Array> || std::is_same_v<std::remove_cvref_t<T>, Dictionary>);

// Converting a value of the wrong kind: throws the conversion's own error, for the argument.
template <class T>
[[noreturn]] void wrongKind(const Value& value, std::size_t index) {
  try {
    (void)from<T>(value);
  } catch (const ConversionError& e) {
    argumentConversionFailed(index, e);
  }
  throw ConversionError("unconvertible value");
}

// An argument as its parameter takes it: a parameter that takes a value, a string, data or a
// collection by const reference reads it where it lies, without a copy.
template <class T>
decltype(auto) convertArgument(const Value& value, std::size_t index) {
  if constexpr (std::is_same_v<T, const Value&>) {
    return value;
  } else if constexpr (readInPlace<T>) {
    using Plain = std::remove_cvref_t<T>;
    const Plain* held = viewOf<Plain>(value);
    if (!held) wrongKind<Plain>(value, index);
    return *held;
  } else {
    try {
      return from<T>(value);
    } catch (const ConversionError& e) {
      argumentConversionFailed(index, e);
    }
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

// The callable kept in a method's target: trivially copyable and small, so no allocation and no
// indirection beyond one plain call.
template <class F>
void store(Method& method, const F& f) {
  static_assert(std::is_trivially_copyable_v<F> && sizeof(F) <= sizeof(Method::target) &&
                    alignof(F) <= alignof(std::max_align_t),
                "register a member function, a function pointer or a lambda without captures");
  ::new (static_cast<void*>(method.target.data())) F(f);
}

template <class F>
const F& target(const Method& method) {
  return *std::launder(reinterpret_cast<const F*>(method.target.data()));
}

template <class F, class Sig, class Args, class Indices>
struct InstanceThunk;

template <class F, class Sig, class... A, std::size_t... I>
struct InstanceThunk<F, Sig, std::tuple<A...>, std::index_sequence<I...>> {
  static Value call(const Method& method, const Value& self, std::span<const Value> args, ns::ErrorRef* error) {
    const F& f = target<F>(method);
    if constexpr (Sig::member) {
      auto& receiver = selfAs<typename Sig::Self>(self);
      return invokeAndConvert<typename Sig::Result>(
          [&]() -> decltype(auto) { return (receiver.*f)(convertArgument<A>(args[I], I)...); }, self, method.selector,
          error);
    } else {
      using SelfArg = std::tuple_element_t<0, std::tuple<A...>>;
      using SelfType = std::remove_reference_t<SelfArg>;
      auto&& receiver = [&]() -> decltype(auto) {
        if constexpr (std::is_reference_v<SelfArg> && std::is_base_of_v<Object, std::remove_const_t<SelfType>>)
          return selfAs<SelfType>(self);
        else if constexpr (std::is_same_v<SelfArg, const Value&> || readInPlace<SelfArg>)
          return convertArgument<SelfArg>(self, 0);
        else
          return from<SelfArg>(self);
      }();
      return invokeAndConvert<typename Sig::Result>(
          [&]() -> decltype(auto) {
            return f(receiver, convertArgument<std::tuple_element_t<I + 1, std::tuple<A...>>>(args[I], I)...);
          },
          self, method.selector, error);
    }
  }
};

template <class F, class Sig, class Args, class Indices>
struct ClassThunk;

template <class F, class Sig, class... A, std::size_t... I>
struct ClassThunk<F, Sig, std::tuple<A...>, std::index_sequence<I...>> {
  static Value call(const Method& method, const Value& self, std::span<const Value> args, ns::ErrorRef* error) {
    const F& f = target<F>(method);
    return invokeAndConvert<typename Sig::Result>(
        [&]() -> decltype(auto) { return f(convertArgument<A>(args[I], I)...); }, self, method.selector, error);
  }
};

// An implementation written against the runtime's own calling convention.
using RawImp = Value (*)(const Value& self, std::span<const Value> args, ns::ErrorRef* error);
Value callRaw(const Method& method, const Value& self, std::span<const Value> args, ns::ErrorRef* error);

void checkArity(Selector selector, std::size_t cppArguments);

}  // namespace detail

// An instance method: a member function of the class, or a callable whose first parameter is the
// receiver (for value-type classes such as NSString, or to reach the receiver as a reference).
struct MethodDef {
  template <class F>
  MethodDef(const char* name, F f) : method{Selector(name)} {
    using Sig = detail::SignatureOf<F>;
    constexpr std::size_t total = std::tuple_size_v<typename Sig::Args>;
    constexpr std::size_t arguments = Sig::member ? total : total - 1;
    detail::checkArity(method.selector, arguments);
    detail::store(method, f);
    method.imp = &detail::InstanceThunk<F, Sig, typename Sig::Args, std::make_index_sequence<arguments>>::call;
  }
  MethodDef(Selector name, detail::RawImp implementation) : method{name, &detail::callRaw} {
    detail::store(method, implementation);
  }

  Method method;
};

// A class method: a static member function or callable taking the selector's arguments.
struct ClassMethodDef {
  template <class F>
  ClassMethodDef(const char* name, F f) : method{Selector(name)} {
    using Sig = detail::SignatureOf<F>;
    constexpr std::size_t arguments = std::tuple_size_v<typename Sig::Args>;
    detail::checkArity(method.selector, arguments);
    detail::store(method, f);
    method.imp = &detail::ClassThunk<F, Sig, typename Sig::Args, std::make_index_sequence<arguments>>::call;
  }
  ClassMethodDef(Selector name, detail::RawImp implementation) : method{name, &detail::callRaw} {
    detail::store(method, implementation);
  }

  Method method;
};

template <class T>
Id allocate() {
  return std::make_shared<T>();
}

// What an instance of T is allocated with: nothing for a class that cannot be made without arguments.
template <class T>
constexpr Allocator allocatorOf() {
  if constexpr (std::is_default_constructible_v<T>)
    return &allocate<T>;
  else
    return nullptr;
}

struct ClassDef {
  std::string name;
  Allocator alloc = nullptr;
  std::string superclass = "NSObject";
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
  std::vector<std::string> selectors = {};
  std::vector<std::string> inherited = {"NSObject"};
  // Selectors of the protocol that no C++ member stands for, such as the initializers its classes answer.
  std::vector<std::string> initializers = {};
};

class ProtocolRegistration {
 public:
  explicit ProtocolRegistration(ProtocolDef def);
};

// The plain init of a class that needs arguments to be made: a programming error.
[[noreturn]] void initNotImplemented(const Value& self);
MethodDef unavailableInit();
// The archive initializer (initWithCoder:) of a class that cannot be read from an archive: it
// stops the program, as the platform's own such classes do.
MethodDef unavailableArchiveInit();
// The window controller's initWithWindow: of a class that is made only with its own initializer:
// it stops the program naming the receiver's class, as the platform's own such classes do.
MethodDef unavailableWindowInit();

}  // namespace objc

// The one registration of a runtime class, in its .cpp: defines the class's objcClass() and
// runtimeClass() (declared by OBJC_OBJECT) over a ClassDef whose fields follow the name.
#define OBJC_CLASS(Type, Name, ...) OBJC_CLASS_AT(OBJC_CONCAT(objcRegistration, __LINE__), Type, Name, __VA_ARGS__)
// The same for a framework class whose runtime name is its C++ name; allocated when it has a plain
// constructor.
#define VX_CLASS(Type, ...) OBJC_CLASS(Type, #Type, .alloc = ::objc::allocatorOf<Type>() __VA_OPT__(, ) __VA_ARGS__)

#define OBJC_CONCAT_(a, b) a##b
#define OBJC_CONCAT(a, b) OBJC_CONCAT_(a, b)
#define OBJC_CLASS_AT(registration, Type, Name, ...)                                             \
  namespace {                                                                                    \
  const ::objc::ClassRegistration registration{{.name = Name __VA_OPT__(, ) __VA_ARGS__}};       \
  }                                                                                              \
  const ::objc::Class& Type::objcClass() const { return registration.cls(); }                    \
  const ::objc::Class& Type::runtimeClass() { return registration.cls(); }
