#include "Platform/Foundation/FileWriting.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fmt/format.h>

namespace ns {

namespace {

// The platform's file-write error codes.
constexpr std::int64_t FileNoSuchFileError = 4;
constexpr std::int64_t FileWriteUnknownError = 512;
constexpr std::int64_t FileWriteNoPermissionError = 513;
constexpr std::int64_t FileWriteOutOfSpaceError = 640;
constexpr std::int64_t FileWriteVolumeReadOnlyError = 642;

}  // namespace

ErrorRef fileWriteError(int posixError, const std::string& path) {
  const std::filesystem::path p(path);
  const std::string name = p.filename().string();
  const std::string folder = p.parent_path().filename().string();
  std::int64_t code = FileWriteUnknownError;
  std::string description = fmt::format("The file \u201c{}\u201d couldn\u2019t be saved.", name);
  switch (posixError) {
    case ENOENT:
    case ENOTDIR:
      code = FileNoSuchFileError;
      description = fmt::format("The folder \u201c{}\u201d doesn\u2019t exist.", folder);
      break;
    case EACCES:
    case EPERM:
      code = FileWriteNoPermissionError;
      description = fmt::format("You don\u2019t have permission to save the file \u201c{}\u201d in the folder \u201c{}\u201d.",
                                name, folder);
      break;
    case ENOSPC:
    case EDQUOT:
      code = FileWriteOutOfSpaceError;
      description = fmt::format("The file \u201c{}\u201d couldn\u2019t be saved because there isn\u2019t enough space.", name);
      break;
    case EROFS:
      code = FileWriteVolumeReadOnlyError;
      description = fmt::format("The file \u201c{}\u201d couldn\u2019t be saved because the volume is read only.", name);
      break;
    default:
      break;
  }
  const ErrorRef underlying =
      Error::make(POSIXErrorDomain, posixError, {{LocalizedDescriptionKey, std::string(std::strerror(posixError))}});
  return Error::make(CocoaErrorDomain, code,
                     {{LocalizedDescriptionKey, description}, {FilePathErrorKey, path}, {UnderlyingErrorKey, underlying}});
}

namespace {

ErrorRef notRegularFileError(const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  const ErrorRef underlying =
      Error::make(POSIXErrorDomain, EINVAL, {{LocalizedDescriptionKey, std::string(std::strerror(EINVAL))}});
  return Error::make(
      CocoaErrorDomain, FileWriteUnknownError,
      {{LocalizedDescriptionKey,
        fmt::format("The file \u201c{}\u201d couldn\u2019t be saved because it isn\u2019t a regular file.", name)},
       {FilePathErrorKey, path},
       {UnderlyingErrorKey, underlying}});
}

}  // namespace

// Only regular files are appended to: opening does not wait for a FIFO's reader (a FIFO nobody
// reads fails at once), and devices, FIFOs and sockets are refused.
Result<void> appendDataToFile(const Data& data, const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) return failure(fileWriteError(errno, path));

  struct stat before {};
  if (::fstat(fd, &before) != 0 || !S_ISREG(before.st_mode)) {
    ::close(fd);
    return failure(notRegularFileError(path));
  }
  auto bytes = data.bytes();
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      const int error = written < 0 ? errno : EIO;
      // A half-written run would corrupt the file: take it back off.
      [[maybe_unused]] const int restored = ::ftruncate(fd, before.st_size);
      ::close(fd);
      return failure(fileWriteError(error, path));
    }
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  if (::close(fd) != 0 && errno != EINTR) return failure(fileWriteError(errno, path));
  return {};
}

}  // namespace ns
