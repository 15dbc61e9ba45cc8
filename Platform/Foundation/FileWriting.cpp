/*
 * Writes files through POSIX calls and turns failures into the platform's error objects. Appending
 * opens the file itself and cuts it back when a write fails. Whole-file writing takes one of two
 * routes: truncating in place, or filling a sibling file that is renamed over the destination.
 * Errors raised from errno pass through one mapping function, which must receive errno before
 * another call can change it.
 */
#include "Platform/Foundation/FileWriting.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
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
constexpr std::int64_t FileWriteInvalidFileNameError = 514;
constexpr std::int64_t FileWriteFileExistsError = 516;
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
      // The text names the folder because writers that open with O_CREAT do not normally fail just
      // for a missing file.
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
    case EEXIST:
    case ENOTEMPTY:
      code = FileWriteFileExistsError;
      description = fmt::format(
          "The file \u201c{}\u201d couldn\u2019t be saved because a file with the same name already exists.", name);
      break;
    case EINVAL:
    case ENAMETOOLONG:
      code = FileWriteInvalidFileNameError;
      description = fmt::format("The file name \u201c{}\u201d is invalid.", name);
      break;
    case EROFS:
      code = FileWriteVolumeReadOnlyError;
      description = fmt::format("The file \u201c{}\u201d couldn\u2019t be saved because the volume is read only.", name);
      break;
    // Other numbers, such as EISDIR or EIO, keep code 512 and the general text set before the
    // switch.
    default:
      break;
  }
  const ErrorRef underlying =
      Error::make(POSIXErrorDomain, posixError, {{LocalizedDescriptionKey, std::string(std::strerror(posixError))}});
  return Error::make(CocoaErrorDomain, code,
                     {{LocalizedDescriptionKey, description}, {FilePathErrorKey, path}, {UnderlyingErrorKey, underlying}});
}

namespace {

// Built separately from fileWriteError, because EINVAL passed there would give code 514 and blame
// the file name.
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
  // O_APPEND places each write at the current end of the file. The mode counts only when the file
  // is created, and the umask is taken from it.
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) return failure(fileWriteError(errno, path));

  // The size has to be read before the first write, since it is the length restored after a
  // failure.
  struct stat before {};
  if (::fstat(fd, &before) != 0 || !S_ISREG(before.st_mode)) {
    ::close(fd);
    return failure(notRegularFileError(path));
  }
  // One write may take only part of the bytes, so the loop goes on with the rest. Empty data skips
  // the loop, yet the open has already created a missing file.
  auto bytes = data.bytes();
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // The error number is saved first, because ftruncate and close may overwrite errno. A write
      // that returns 0 sets no errno, so EIO stands in.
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

namespace {

// Repeats until the bytes are used up, retrying after a signal. The descriptor stays open on
// failure and the caller closes it; the path serves only the error.
Result<void> writeAll(int fd, std::span<const std::uint8_t> bytes, const std::string& path) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return failure(fileWriteError(written < 0 ? errno : EIO, path));
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return {};
}

// O_TRUNC empties an existing file at the open, so a later failure leaves it empty or partly
// written. Its permission bits stay, as the mode applies only to a new file.
Result<void> writeInPlace(const Data& data, const std::string& path, mode_t mode) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return failure(fileWriteError(errno, path));
  auto written = writeAll(fd, data.bytes(), path);
  // A close error is reported only when the writing succeeded, so the first failure is the one
  // returned.
  if (::close(fd) != 0 && errno != EINTR && written) written = failure(fileWriteError(errno, path));
  return written;
}

// A new file beside the destination; created as a plain creation would create it (the process's
// umask applies), never following a link planted under its name.
int createTemporarySibling(const std::string& path, mode_t mode, std::string& temporary) {
  const std::filesystem::path destination(path);
  // The sibling must share the destination's folder because rename cannot cross file systems. A
  // bare name has no parent path and uses the current folder.
  const std::string folder = destination.parent_path().empty() ? "." : destination.parent_path().string();
  static std::atomic<std::uint64_t> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    // For /tmp/a.txt in process 42 the first name is /tmp/.a.txt.42-0-0. The process id separates
    // processes and the atomic counter separates threads; a name already taken leads to another
    // attempt.
    temporary = fmt::format("{}/.{}.{}-{}-{}", folder, destination.filename().string(), ::getpid(),
                            counter.fetch_add(1), attempt);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  // The caller builds its error from errno, so running out of attempts must leave it set.
  errno = EEXIST;
  return -1;
}

// Each step runs only while the result is good, except close, which must run either way. Errors
// carry the destination's path, not the temporary one.
Result<void> writeAtomically(const Data& data, const std::string& path, mode_t mode) {
  std::string temporary;
  const int fd = createTemporarySibling(path, mode, temporary);
  if (fd < 0) return failure(fileWriteError(errno, path));
  auto result = writeAll(fd, data.bytes(), path);
  struct stat existing {};
  // An existing file's bits are set with fchmod because a mode given to open would lose the
  // umask's bits. Doing it before the rename means the new contents never appear under the wrong
  // permissions.
  if (result && ::stat(path.c_str(), &existing) == 0 && ::fchmod(fd, existing.st_mode & 07777) != 0)
    result = failure(fileWriteError(errno, path));
  // The contents are synced before the rename; otherwise a crash could leave the final name on
  // incomplete data.
  if (result && ::fsync(fd) != 0) result = failure(fileWriteError(errno, path));
  if (::close(fd) != 0 && errno != EINTR && result) result = failure(fileWriteError(errno, path));
  if (result && ::rename(temporary.c_str(), path.c_str()) != 0) result = failure(fileWriteError(errno, path));
  if (!result) ::unlink(temporary.c_str());
  return result;
}

}  // namespace

Result<void> writeDataToFile(const Data& data, const std::string& path, bool atomically, mode_t newFileMode) {
  // c_str() ends at the first NUL, so a name with one inside would reach a different, shorter
  // path.
  if (path.empty() || path.find('\0') != std::string::npos) return failure(fileWriteError(EINVAL, path));
  return atomically ? writeAtomically(data, path, newFileMode) : writeInPlace(data, path, newFileMode);
}

Result<void> createNewFile(const std::string& path, mode_t mode) {
  if (path.empty() || path.find('\0') != std::string::npos) return failure(fileWriteError(EINVAL, path));
  // O_EXCL makes the existence check and the creation one step, so of two callers racing for a
  // path only one succeeds.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0) return failure(fileWriteError(errno, path));
  ::close(fd);
  return {};
}

}  // namespace ns
