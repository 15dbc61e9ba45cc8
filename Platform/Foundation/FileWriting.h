#pragma once

#include <string>

#include "Platform/Base/Data.h"
#include "Platform/Foundation/FileReading.h"
#include "Platform/ObjC/Error.h"

namespace ns {

inline constexpr const char* POSIXErrorDomain = "NSPOSIXErrorDomain";
inline constexpr const char* FilePathErrorKey = "NSFilePath";

// The platform's error for a failed write of the file at the path, from the system's error number:
// the file-write code that matches it, the path, and the POSIX error as the underlying error.
ErrorRef fileWriteError(int posixError, const std::string& path);

// Appends the bytes to the file, creating it when absent; never truncates or replaces it. When the
// file cannot be opened or a write fails, the error comes back and the file keeps its former
// length.
Result<void> appendDataToFile(const Data& data, const std::string& path);

}  // namespace ns
