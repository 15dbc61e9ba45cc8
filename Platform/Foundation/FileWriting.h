#pragma once

#include <sys/types.h>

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

// Writes the bytes as the file's whole contents. Atomically: into a new file beside the
// destination, synced, then renamed over it, so readers see the old or the new contents and a
// failure leaves the destination untouched; an existing file keeps its permission bits, a new one
// gets the mode (less the umask). Otherwise the file is truncated and written in place. Missing
// folders are not created.
Result<void> writeDataToFile(const Data& data, const std::string& path, bool atomically, mode_t newFileMode = 0666);

// Creates an empty file that did not exist, with the mode, never following a link at the path.
// An existing item fails with the file-exists error (EEXIST underneath).
Result<void> createNewFile(const std::string& path, mode_t mode);

}  // namespace ns
