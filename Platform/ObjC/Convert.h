/*
 * Converts between objc::Value and C++ types chosen at compile time. The free functions from and
 * to strip references and const from the type and pick a Convert specialization; the optional,
 * container and function specializations call them again for what they hold, so nested types
 * convert recursively. A value of an unexpected kind ends in conversionFailed. Nil is settled per
 * type: numbers turn into zero, object references, classes and blocks into null, and an optional
 * into nullopt.
 */
#pragma once

#include <array>
#include <concepts>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "Platform/ObjC/Block.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Object.h"

// Conversions between objc::Value and C++ types, used by registrations and by send.
namespace objc {

// A value of the wrong kind reached a typed slot; send turns it into a programming error that
// names the class and selector.
class ConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <class T>
struct Convert;

// A parameter declared const std::string& selects Convert<std::string> and gets a value of its
// own, not a reference into the Value. Used as a call argument, that temporary lives until the
// call returns.
template <class T>
std::remove_cvref_t<T> from(const Value& value) {
  return Convert<std::remove_cvref_t<T>>::from(value);
}

template <class T>
Value to(T&& x) {
  return Convert<std::remove_cvref_t<T>>::to(std::forward<T>(x));
}

// Being noreturn, it lets each from end on this call without a return statement after it.
[[noreturn]] void conversionFailed(std::string_view expected, const Value& got);

template <>
struct Convert<Value> {
  static Value from(const Value& v) { return v; }
  static Value to(Value v) { return v; }
};

template <>
struct Convert<bool> {
  static bool from(const Value& v) {
    if (v.isNil()) return false;
    if (!v.isNumber()) conversionFailed("a Boolean", v);
    return v.boolValue();
  }
  static Value to(bool b) { return b; }
};

template <std::integral T>
  requires(!std::same_as<T, bool>)
struct Convert<T> {
  // The signedness of T picks the accessor, so an unsigned 64-bit value above the signed maximum
  // is not read through int64Value.
  static T from(const Value& v) {
    if (v.isNil()) return 0;
    if (!v.isNumber()) conversionFailed("an integer", v);
    if constexpr (std::is_signed_v<T>)
      return static_cast<T>(v.int64Value());
    else
      return static_cast<T>(v.uint64Value());
  }
  static Value to(T n) { return n; }
};

// Enumerations cross as their plain integer; converting back is the enumeration's own checked job.
template <class T>
  requires std::is_enum_v<T>
struct Convert<T> {
  // There is no from here, so asking objc::from for an enumeration does not compile.
  static Value to(T e) { return static_cast<std::underlying_type_t<T>>(e); }
};

template <std::floating_point T>
struct Convert<T> {
  static T from(const Value& v) {
    if (v.isNil()) return 0;
    if (!v.isNumber()) conversionFailed("a number", v);
    return static_cast<T>(v.doubleValue());
  }
  // A float is widened first, so both floating-point types reach Value as a double.
  static Value to(T d) { return static_cast<double>(d); }
};

template <>
struct Convert<std::string> {
  // There is no nil branch here. A parameter that may be nil is declared
  // std::optional<std::string>, which tests for nil before it gets this far.
  static std::string from(const Value& v) {
    if (const auto* s = v.string()) return *s;
    conversionFailed("a string", v);
  }
  static Value to(std::string s) { return s; }
};

template <>
struct Convert<std::string_view> {
  // Views go outward only: from<std::string_view> does not compile, so receiving code has to take
  // a std::string that owns its characters.
  static Value to(std::string_view s) { return s; }
};

template <>
struct Convert<const char*> {
  // A null pointer turns into nil and never reaches the Value constructor for C strings.
  static Value to(const char* s) { return s ? Value(s) : Value(); }
};

// A string literal passed to objc::to keeps its array type: "D" is a const char[2], which becomes
// char[2] once const and the reference are stripped, so the const char* specialization would not
// match it.
template <std::size_t N>
struct Convert<char[N]> {
  static Value to(const char* s) { return s; }
};

// Get is a pointer to a Value accessor that yields a pointer to the stored value, or null when the
// value is of another kind. The result is a copy of what that pointer refers to.
template <class T, class Get>
T fromKind(const Value& v, Get get, std::string_view expected) {
  if (const auto* x = (v.*get)()) return *x;
  conversionFailed(expected, v);
}

template <>
struct Convert<ns::Data> {
  static ns::Data from(const Value& v) { return fromKind<ns::Data>(v, &Value::data, "data"); }
  static Value to(ns::Data d) { return d; }
};

template <>
struct Convert<ns::Date> {
  static ns::Date from(const Value& v) { return fromKind<ns::Date>(v, &Value::date, "a date"); }
  static Value to(ns::Date d) { return d; }
};

template <>
struct Convert<ns::UUID> {
  static ns::UUID from(const Value& v) { return fromKind<ns::UUID>(v, &Value::uuid, "a UUID"); }
  static Value to(ns::UUID u) { return u; }
};

template <>
struct Convert<Array> {
  static Array from(const Value& v) { return fromKind<Array>(v, &Value::array, "an array"); }
  static Value to(Array a) { return a; }
};

template <>
struct Convert<Dictionary> {
  static Dictionary from(const Value& v) { return fromKind<Dictionary>(v, &Value::dictionary, "a dictionary"); }
  static Value to(Dictionary d) { return d; }
};

template <>
struct Convert<const Class*> {
  // Nil is tested first because a null from cls() has to mean a value of the wrong kind.
  static const Class* from(const Value& v) {
    if (v.isNil()) return nullptr;
    if (const Class* c = v.cls()) return c;
    conversionFailed("a class", v);
  }
  static Value to(const Class* c) { return c; }
};

template <>
struct Convert<BlockRef> {
  static BlockRef from(const Value& v) {
    if (v.isNil()) return nullptr;
    if (const auto* b = v.block()) return *b;
    conversionFailed("a block", v);
  }
  static Value to(BlockRef b) { return b; }
};

template <class T>
struct Convert<std::optional<T>> {
  // Testing for nil before converting to T keeps an absent value apart from a zero one: nil read
  // as std::optional<int> is nullopt, while nil read as int is 0.
  static std::optional<T> from(const Value& v) {
    if (v.isNil()) return std::nullopt;
    return objc::from<T>(v);
  }
  static Value to(std::optional<T> o) { return o ? objc::to(std::move(*o)) : Value(); }
};

template <class T>
struct Convert<std::vector<T>> {
  // Each item follows the rules of T, so one item of the wrong kind fails the whole conversion,
  // while a nil item in a vector of integers becomes 0.
  static std::vector<T> from(const Value& v) {
    const Array* a = v.array();
    if (!a) conversionFailed("an array", v);
    std::vector<T> result;
    result.reserve(a->size());
    for (const auto& item : *a) result.push_back(objc::from<T>(item));
    return result;
  }
  static Value to(std::vector<T> items) {
    Array a;
    a.reserve(items.size());
    for (auto& item : items) a.push_back(objc::to(std::move(item)));
    return a;
  }
};

template <class T>
struct Convert<std::map<std::string, T>> {
  static std::map<std::string, T> from(const Value& v) {
    const Dictionary* d = v.dictionary();
    if (!d) conversionFailed("a dictionary", v);
    std::map<std::string, T> result;
    for (const auto& [key, item] : *d) result.emplace(key, objc::from<T>(item));
    return result;
  }
  static Value to(std::map<std::string, T> items) {
    Dictionary d;
    for (auto& [key, item] : items) d.emplace(key, objc::to(std::move(item)));
    return d;
  }
};

// An object reference: a native object of the type, or for an interface also a foreign object
// through its adapter.
template <class T>
struct Convert<Ref<T>> {
  using Plain = std::remove_const_t<T>;

  // The cast to a native type comes first, so an adapter is looked up only for an object that does
  // not implement the interface itself. With T = TestGreeter and a ForeignObject, the first cast
  // gives null, the second succeeds, and adapter supplies the reference.
  static Ref<T> from(const Value& v) {
    if (v.isNil()) return nullptr;
    const Id* object = v.object();
    if (!object) conversionFailed(std::string("an object of type ") + typeid(Plain).name(), v);
    if constexpr (std::is_same_v<Plain, Object>) {
      return *object;
    } else {
      if (auto native = std::dynamic_pointer_cast<Plain>(*object)) return native;
      // Types derived from Object are concrete runtime classes, which a foreign object cannot
      // stand in for, so this branch is compiled for interfaces alone.
      if constexpr (!std::is_base_of_v<Object, Plain>) {
        if (auto foreign = std::dynamic_pointer_cast<ForeignObject>(*object))
          if (auto adapted = foreign->template adapter<Plain>()) return adapted;
      }
      conversionFailed(std::string("an object of type ") + typeid(Plain).name(), v);
    }
  }

  static Value to(const Ref<T>& p) {
    if (!p) return Value();
    if constexpr (std::is_base_of_v<Object, Plain>) {
      return Value(p);
    } else {
      // An interface need not derive from Object, so the runtime object behind it is found by a
      // dynamic cast.
      if (const auto* native = dynamic_cast<const Object*>(p.get())) return Value(native->self());
      // An adapter is unwrapped to the object it serves, so a foreign object that went through
      // from comes back with the same identity.
      if (const auto* adapter = dynamic_cast<const ForeignAdapter*>(p.get())) return Value(adapter->foreign().self());
      return Value();
    }
  }
};

template <class R, class... A>
struct Convert<std::function<R(A...)>> {
  static std::function<R(A...)> from(const Value& v) {
    if (v.isNil()) return nullptr;
    const BlockRef* block = v.block();
    if (!block) conversionFailed("a block", v);
    // The lambda holds its own copy of the block reference, so the function stays callable after
    // the source Value is gone. The converted arguments stay in the local array for the whole
    // block call.
    return [b = *block](A... args) -> R {
      const std::array<Value, sizeof...(A)> values{objc::to(std::forward<A>(args))...};
      if constexpr (std::is_void_v<R>)
        (*b)(values);
      else
        return objc::from<R>((*b)(values));
    };
  }

  static Value to(std::function<R(A...)> f) {
    if (!f) return Value();
    return Block::make([f = std::move(f)](std::span<const Value> args) -> Value {
      // The count must be checked here because call indexes args without a bounds check. A
      // function of one parameter invoked with two values throws "a block of 1 arguments got 2".
      if (args.size() != sizeof...(A)) throw ConversionError("a block of " + std::to_string(sizeof...(A)) + " arguments got " + std::to_string(args.size()));
      return call(f, args, std::index_sequence_for<A...>{});
    });
  }

 private:
  // The index sequence pairs the parameter type at each position with the argument at the same
  // position. A void function answers nil.
  template <std::size_t... I>
  static Value call(const std::function<R(A...)>& f, std::span<const Value> args, std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
      f(objc::from<A>(args[I])...);
      return Value();
    } else {
      return objc::to(f(objc::from<A>(args[I])...));
    }
  }
};

}  // namespace objc
