/*
 * Converts stored numbers between kinds, giving nothing where the result would differ from the
 * original. Each function switches on the value's kind and tests the range before any cast that
 * could leave it; values that are no numbers fall to the default case.
 */
#include "Platform/Foundation/NumberBridging.h"

#include <cmath>

namespace ns {

std::optional<std::int64_t> exactInteger(const objc::Value& value, std::int64_t minimum, std::int64_t maximum) {
  switch (value.kind()) {
    case objc::Kind::boolean:
    case objc::Kind::integer: {
      const std::int64_t n = value.int64Value();
      return n >= minimum && n <= maximum ? std::optional(n) : std::nullopt;
    }
    case objc::Kind::unsignedInteger: {
      const std::uint64_t n = value.uint64Value();
      // A negative maximum is refused first: cast to unsigned, -1 would become 2^64 - 1 and let
      // every number through.
      if (maximum < 0 || n > static_cast<std::uint64_t>(maximum)) return std::nullopt;
      const auto signedValue = static_cast<std::int64_t>(n);
      return signedValue >= minimum ? std::optional(signedValue) : std::nullopt;
    }
    case objc::Kind::real: {
      const double d = value.doubleValue();
      // Both bounds as doubles: the maximum of 64 bits rounds up to 2^63, which is already outside.
      if (!std::isfinite(d) || d != std::trunc(d) || d < static_cast<double>(minimum) ||
          d >= static_cast<double>(maximum) + 1.0)
        return std::nullopt;
      // With bounds 0 and 255, 255.0 gets here and 256.0 does not.
      return static_cast<std::int64_t>(d);
    }
    default: return std::nullopt;
  }
}

std::optional<double> exactDouble(const objc::Value& value) {
  switch (value.kind()) {
    case objc::Kind::boolean:
    case objc::Kind::real: return value.doubleValue();
    case objc::Kind::integer: {
      const std::int64_t n = value.int64Value();
      const double d = static_cast<double>(n);
      // The largest integers round up to 2^63, which cannot be cast back, so that is tested first.
      // After it the round trip decides: 2^53 + 1 becomes 2^53 and is refused.
      if (d >= 9223372036854775808.0 || static_cast<std::int64_t>(d) != n) return std::nullopt;
      return d;
    }
    case objc::Kind::unsignedInteger: {
      const std::uint64_t n = value.uint64Value();
      const double d = static_cast<double>(n);
      // The same test with the unsigned limit, 2^64.
      if (d >= 18446744073709551616.0 || static_cast<std::uint64_t>(d) != n) return std::nullopt;
      return d;
    }
    default: return std::nullopt;
  }
}

std::optional<bool> exactBoolean(const objc::Value& value) {
  const auto n = exactInteger(value, 0, 1);
  if (!n) return std::nullopt;
  return *n == 1;
}

}  // namespace ns
