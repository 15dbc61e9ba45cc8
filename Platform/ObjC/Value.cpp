/*
 * Implements the conversions between the numeric kinds of Value, the identity comparison and the
 * kind names. The inline int64Value and uint64Value answer their own kind directly and come here
 * for the others, while boolValue and identical build on those accessors. Kinds that are not
 * numbers convert to 0, even a string of digits.
 */
#include "Platform/ObjC/Value.h"

#include <cmath>
#include <limits>

namespace objc {
namespace {

// Doubles beyond the integer's range saturate; casting them would be undefined.
template <class I>
I saturated(double d) {
  // NaN fails both range comparisons below and would otherwise reach the cast.
  if (std::isnan(d)) return 0;
  if (d <= static_cast<double>(std::numeric_limits<I>::min())) return std::numeric_limits<I>::min();
  // As a double, a 64-bit maximum rounds up to 2^63 or 2^64, which no longer fits, hence >= and
  // not >. So 1e300 gives the maximum.
  if (d >= static_cast<double>(std::numeric_limits<I>::max())) return std::numeric_limits<I>::max();
  return static_cast<I>(d);
}

}  // namespace

std::int64_t Value::convertedInt64() const {
  switch (kind()) {
    case Kind::boolean: return std::get<bool>(v_) ? 1 : 0;
    case Kind::integer: return std::get<std::int64_t>(v_);
    // Wraps where a double would saturate: 2^64-1 reads as -1.
    case Kind::unsignedInteger: return static_cast<std::int64_t>(std::get<std::uint64_t>(v_));
    case Kind::real: return saturated<std::int64_t>(std::get<double>(v_));
    default: return 0;
  }
}

std::uint64_t Value::convertedUint64() const {
  switch (kind()) {
    case Kind::boolean: return std::get<bool>(v_) ? 1 : 0;
    case Kind::integer: return static_cast<std::uint64_t>(std::get<std::int64_t>(v_));
    case Kind::unsignedInteger: return std::get<std::uint64_t>(v_);
    case Kind::real: return saturated<std::uint64_t>(std::get<double>(v_));
    default: return 0;
  }
}

double Value::doubleValue() const {
  switch (kind()) {
    case Kind::boolean: return std::get<bool>(v_) ? 1 : 0;
    case Kind::integer: return static_cast<double>(std::get<std::int64_t>(v_));
    case Kind::unsignedInteger: return static_cast<double>(std::get<std::uint64_t>(v_));
    case Kind::real: return std::get<double>(v_);
    default: return 0;
  }
}

bool Value::boolValue() const {
  if (kind() == Kind::boolean) return std::get<bool>(v_);
  // Tested as a double, because the integer conversion would truncate 0.5 to 0 and answer false.
  if (kind() == Kind::real) return std::get<double>(v_) != 0;
  return uint64Value() != 0;
}

bool identical(const Value& a, const Value& b) {
  if (a.isNumber() && b.isNumber()) {
    if (a.kind() == Kind::real || b.kind() == Kind::real) return a.doubleValue() == b.doubleValue();
    // A negative integer wraps when read as unsigned, so -1 would equal 2^64-1. Differing signs
    // are settled here, which leaves the unsigned comparison exact.
    if ((a.kind() == Kind::integer && a.int64Value() < 0) != (b.kind() == Kind::integer && b.int64Value() < 0))
      return false;
    return a.uint64Value() == b.uint64Value();
  }
  // Different kinds are unequal here; within one kind, shared pointers compare by address and
  // strings by content.
  return a.v_ == b.v_;
}

std::string_view kindName(Kind kind) {
  switch (kind) {
    case Kind::nil: return "nil";
    case Kind::boolean: return "a Boolean";
    case Kind::integer: return "a signed integer";
    case Kind::unsignedInteger: return "an unsigned integer";
    case Kind::real: return "a double";
    case Kind::string: return "a string";
    case Kind::data: return "data";
    case Kind::date: return "a date";
    case Kind::uuid: return "a UUID";
    case Kind::array: return "an array";
    case Kind::dictionary: return "a dictionary";
    case Kind::object: return "an object";
    case Kind::block: return "a block";
    case Kind::cls: return "a class";
  }
  return "an unknown value";
}

}  // namespace objc
