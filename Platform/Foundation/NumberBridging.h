#pragma once

#include <cstdint>
#include <optional>

#include "Platform/ObjC/Value.h"

// How a stored number reads as another kind of number: only when it is exactly one, as the
// platform's number bridging converts. Strings and other values never convert.
namespace ns {

// A number as an integer of [minimum, maximum]: Booleans as 0 and 1, reals only when whole.
std::optional<std::int64_t> exactInteger(const objc::Value& value, std::int64_t minimum, std::int64_t maximum);

// A number as a double: any real or Boolean, an integer only when a double holds it exactly.
std::optional<double> exactDouble(const objc::Value& value);

// A number as a Boolean: only 0 and 1, whatever their kind.
std::optional<bool> exactBoolean(const objc::Value& value);

}  // namespace ns
