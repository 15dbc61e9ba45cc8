#pragma once

#include <string>

#include "Platform/ObjC/Error.h"
#include "Platform/ObjC/Value.h"

namespace ns {

// Whether the value is made only of property-list types: strings, numbers, Booleans, data, dates,
// and arrays and dictionaries of these, nested no deeper than the property-list limit, with every
// text and key well-formed UTF-8.
bool isPropertyList(const objc::Value& value);

// The binary form of a property list; fails for a value that is not one. Every value reads back
// as written: dates to the bit, unsigned integers past the signed range, texts holding U+0000.
Result<std::string> writeBinaryPropertyList(const objc::Value& value);

}  // namespace ns
