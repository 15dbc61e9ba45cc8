#pragma once

#include <filesystem>
#include <string_view>

#include "Platform/ObjC/Error.h"
#include "Platform/ObjC/Value.h"

namespace ns {

// Reads a property list, XML or binary, into runtime values (dictionaries, arrays, strings,
// numbers, Booleans, data and dates).
Result<objc::Value> readPropertyList(std::string_view bytes);
Result<objc::Value> readPropertyListFile(const std::filesystem::path& path);

}  // namespace ns
