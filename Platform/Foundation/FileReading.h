#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "Platform/ObjC/Error.h"

namespace ns {

// The platform's error domain and codes for files that cannot be read.
inline constexpr const char* CocoaErrorDomain = "NSCocoaErrorDomain";
inline constexpr std::int64_t FileReadUnknownError = 256;
inline constexpr std::int64_t FileReadNoPermissionError = 257;
inline constexpr std::int64_t FileReadNoSuchFileError = 260;
inline constexpr std::int64_t PropertyListReadCorruptError = 3840;

// The whole file as bytes; an unreadable file fails with the platform's file-read error for the
// system's reason (missing, no permission, other), the POSIX error as the underlying error.
Result<std::string> readFileContents(const std::filesystem::path& path);

}  // namespace ns
