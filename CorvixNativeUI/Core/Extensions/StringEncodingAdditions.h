#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Platform/ObjC/Error.h"
#include "Platform/Foundation/StringEncoding.h"

// The text encodings this machine converts to: in the platform's order, or stably sorted by
// display name, compared case-insensitively without a locale.
std::vector<ns::StringEncoding> vx_availableStringEncodings(bool sortedByName);

// Appends the text in the encoding to the file, creating it when absent. A text the encoding
// cannot hold fails with "Failed to convert string to data using provided encoding" and leaves the
// file untouched; a failed open or write comes back as the platform's file error.
ns::Result<void> vx_append(std::string_view text, const std::string& toFile, ns::StringEncoding encoding);
