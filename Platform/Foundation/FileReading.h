#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

#include "Platform/Base/Data.h"
#include "Platform/Foundation/StringEncoding.h"
#include "Platform/ObjC/Error.h"

namespace ns {

// The platform's error domain and codes for files that cannot be read.
inline constexpr const char* CocoaErrorDomain = "NSCocoaErrorDomain";
inline constexpr std::int64_t FileReadUnknownError = 256;
inline constexpr std::int64_t FileReadNoPermissionError = 257;
inline constexpr std::int64_t FileReadNoSuchFileError = 260;
inline constexpr std::int64_t FileReadInapplicableStringEncodingError = 261;
inline constexpr std::int64_t FileReadTooLargeError = 263;
inline constexpr std::int64_t FileReadUnknownStringEncodingError = 264;
inline constexpr std::int64_t PropertyListReadCorruptError = 3840;

// The whole file as bytes; an unreadable file fails with the platform's file-read error for the
// system's reason (missing, no permission, other), the POSIX error as the underlying error.
Result<std::string> readFileContents(const std::filesystem::path& path);

// The platform's error for a failed read of the file at the path, from the system's error number,
// with the POSIX error as the underlying error.
ErrorRef fileReadError(int posixError, const std::string& path);

// The file's bytes. Only regular files are read: a FIFO, a socket or a device fails at once
// instead of waiting for a writer or reading without end. Uncached, the system is told to drop
// the file from its cache. A file of more than maximumSize bytes fails with the too-large error.
Result<Data> readFileData(const std::string& path, bool uncached = false,
                          std::uint64_t maximumSize = std::numeric_limits<std::uint64_t>::max());

// The file's text: with an encoding, decoded in it; without one, the encoding its byte-order mark
// names, else strict UTF-8. Text that does not decode is the platform's encoding error, never a guess.
Result<std::string> readFileText(const std::string& path, std::optional<StringEncoding> encoding = std::nullopt);

}  // namespace ns
