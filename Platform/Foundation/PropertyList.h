#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

#include "Platform/ObjC/Error.h"
#include "Platform/ObjC/Value.h"

namespace ns {

// The deepest nesting of arrays and dictionaries a property list may have, read or written.
inline constexpr std::size_t maximumPropertyListDepth = 512;

// Reads a property list, XML or binary, into runtime values (dictionaries, arrays, strings,
// numbers, Booleans, data and dates). Any input that is not a well-formed property list within
// the nesting limit fails with the platform's "corrupt" error; reading never aborts.
Result<objc::Value> readPropertyList(std::string_view bytes);
Result<objc::Value> readPropertyListFile(const std::filesystem::path& path);

}  // namespace ns
