#pragma once

#include <string>

#include "Platform/ObjC/Error.h"
#include "Platform/ObjC/Value.h"

namespace ns {

// Whether the value is made only of property-list types: strings, numbers, Booleans, data, dates,
// and arrays and dictionaries of these.
bool isPropertyList(const objc::Value& value);

// The binary form of a property list; fails for a value that is not one. Dates keep microseconds.
Result<std::string> writeBinaryPropertyList(const objc::Value& value);

}  // namespace ns
