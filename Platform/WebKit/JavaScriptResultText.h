#pragma once

#include <optional>
#include <string>

#include "Platform/ObjC/Value.h"

namespace ns {

// A script's value as text: a string as it is; null and undefined as none; arrays and objects in
// the old-style property-list form; anything else as its description (42 gives "42", true "1").
std::optional<std::string> javaScriptResultText(const objc::Value& value);

}  // namespace ns
