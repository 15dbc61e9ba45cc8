#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Platform/Foundation/Error.h"
#include "Platform/ObjC/Value.h"

// Fills the numbered placeholders of a composite format ("Version {0}"); doubled braces stand for
// one brace. A malformed format fails with one of four errors and returns no partial text.
ns::Result<std::string> vx_dotNETFormat(std::string_view format, const std::vector<objc::Value>& arguments);
