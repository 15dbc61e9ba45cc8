#pragma once

#include <cmath>
#include <concepts>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Value.h"

// Converts a platform value read from a managed property to the type a wrapper declares, testing the
// value's type: nothing when it is of another type or a number does not fit exactly.
template <class T>
struct VXDotNETValueConversion;

template <class T>
std::optional<T> VXDotNETValueAs(const objc::Value& value) {
  if (value.isNil()) return std::nullopt;
  return VXDotNETValueConversion<T>::from(value);
}

template <>
struct VXDotNETValueConversion<objc::Value> {
  static std::optional<objc::Value> from(const objc::Value& value) { return value; }
};

template <>
struct VXDotNETValueConversion<std::string> {
  static std::optional<std::string> from(const objc::Value& value) {
    if (const auto* text = value.string()) return *text;
    return std::nullopt;
  }
};

// Integers take numbers whose value they hold exactly: 3.0 and true are integers, 3.5 and 2^40 (as a
// 32-bit integer) are not.
template <std::integral T>
  requires(!std::same_as<T, bool>)
struct VXDotNETValueConversion<T> {
  static std::optional<T> from(const objc::Value& value) {
    switch (value.kind()) {
      case objc::Kind::boolean: return static_cast<T>(value.boolValue() ? 1 : 0);
      case objc::Kind::integer: return fitting(value.int64Value());
      case objc::Kind::unsignedInteger: return fitting(value.uint64Value());
      case objc::Kind::real: {
        const double d = value.doubleValue();
        if (!std::isfinite(d) || std::trunc(d) != d) return std::nullopt;
        // Every whole double in [-2^digits, 2^digits) of a signed type, [0, 2^digits) of an unsigned one, fits.
        const double limit = std::ldexp(1.0, std::numeric_limits<T>::digits);
        const double lowest = std::is_signed_v<T> ? -limit : 0.0;
        if (d < lowest || d >= limit) return std::nullopt;
        return static_cast<T>(d);
      }
      default: return std::nullopt;
    }
  }

 private:
  template <class N>
  static std::optional<T> fitting(N n) {
    if (!std::in_range<T>(n)) return std::nullopt;
    return static_cast<T>(n);
  }
};

// A Boolean is a number that is exactly 0 or 1.
template <>
struct VXDotNETValueConversion<bool> {
  static std::optional<bool> from(const objc::Value& value) {
    if (value.isBoolean()) return value.boolValue();
    const auto n = VXDotNETValueConversion<int>::from(value);
    if (!n || (*n != 0 && *n != 1)) return std::nullopt;
    return *n == 1;
  }
};

// Floating point takes any number it holds exactly.
template <std::floating_point T>
struct VXDotNETValueConversion<T> {
  static std::optional<T> from(const objc::Value& value) {
    switch (value.kind()) {
      case objc::Kind::boolean: return static_cast<T>(value.boolValue() ? 1 : 0);
      case objc::Kind::integer: return exactly(value.int64Value());
      case objc::Kind::unsignedInteger: return exactly(value.uint64Value());
      case objc::Kind::real: {
        const double d = value.doubleValue();
        if (!std::isfinite(d)) return static_cast<T>(d);
        if (std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max())) return std::nullopt;
        const T t = static_cast<T>(d);
        if (static_cast<double>(t) != d) return std::nullopt;
        return t;
      }
      default: return std::nullopt;
    }
  }

 private:
  template <class N>
  static std::optional<T> exactly(N n) {
    const T t = static_cast<T>(n);
    if (VXDotNETValueConversion<N>::from(objc::Value(static_cast<double>(t))) != n) return std::nullopt;
    return t;
  }
};

template <class T, const T* (objc::Value::*Get)() const>
struct VXDotNETKindConversion {
  static std::optional<T> from(const objc::Value& value) {
    if (const T* x = (value.*Get)()) return *x;
    return std::nullopt;
  }
};

template <>
struct VXDotNETValueConversion<ns::UUID> : VXDotNETKindConversion<ns::UUID, &objc::Value::uuid> {};
template <>
struct VXDotNETValueConversion<ns::Data> : VXDotNETKindConversion<ns::Data, &objc::Value::data> {};
template <>
struct VXDotNETValueConversion<ns::Date> : VXDotNETKindConversion<ns::Date, &objc::Value::date> {};

// A list converts when every element does.
template <class T>
struct VXDotNETValueConversion<std::vector<T>> {
  static std::optional<std::vector<T>> from(const objc::Value& value) {
    const objc::Array* items = value.array();
    if (!items) return std::nullopt;
    std::vector<T> result;
    result.reserve(items->size());
    for (const auto& item : *items) {
      auto converted = VXDotNETValueAs<T>(item);
      if (!converted) return std::nullopt;
      result.push_back(std::move(*converted));
    }
    return result;
  }
};

template <class T>
struct VXDotNETValueConversion<std::map<std::string, T>> {
  static std::optional<std::map<std::string, T>> from(const objc::Value& value) {
    const objc::Dictionary* items = value.dictionary();
    if (!items) return std::nullopt;
    std::map<std::string, T> result;
    for (const auto& [key, item] : *items) {
      auto converted = VXDotNETValueAs<T>(item);
      if (!converted) return std::nullopt;
      result.emplace(key, std::move(*converted));
    }
    return result;
  }
};

// The runtime's dictionaries have text keys: a map keyed by identifiers takes keys that read as UUIDs
// (either case), and is of another type when any key does not.
template <class T>
struct VXDotNETValueConversion<std::map<ns::UUID, T>> {
  static std::optional<std::map<ns::UUID, T>> from(const objc::Value& value) {
    const objc::Dictionary* items = value.dictionary();
    if (!items) return std::nullopt;
    std::map<ns::UUID, T> result;
    for (const auto& [key, item] : *items) {
      const auto id = ns::UUID::fromString(key);
      auto converted = VXDotNETValueAs<T>(item);
      if (!id || !converted) return std::nullopt;
      result.insert_or_assign(*id, std::move(*converted));
    }
    return result;
  }
};

// An object of a native class, or for an interface also a managed object adopting its protocol.
template <class T>
struct VXDotNETValueConversion<objc::Ref<T>> {
  static std::optional<objc::Ref<T>> from(const objc::Value& value) {
    const objc::Id* object = value.object();
    if (!object) return std::nullopt;
    if (auto native = std::dynamic_pointer_cast<T>(*object)) return native;
    if constexpr (!std::is_base_of_v<objc::Object, T>) {
      if (auto foreign = std::dynamic_pointer_cast<objc::ForeignObject>(*object))
        if (auto adapted = foreign->template adapter<T>()) return adapted;
    }
    return std::nullopt;
  }
};
