#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Platform/ObjC/Value.h"

namespace ns {

// The old-style text form of property lists, as the runtime's dictionaries and arrays describe
// themselves: { key = value; }, ( a, b ), <hex data>, strings bare where they can be and quoted
// otherwise. Numbers, Booleans and dates are written as their text.
std::string oldStylePropertyListText(const objc::Value& value);

// Reads that form back (readPropertyList does so for bytes that are neither XML nor binary). Every
// scalar comes back as a string (the form keeps no types), data as data. Malformed text, trailing
// bytes or nesting past the property-list limit give nothing; reading never aborts.
std::optional<objc::Value> readOldStylePropertyList(std::string_view text);

}  // namespace ns
