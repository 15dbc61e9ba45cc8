#include "Platform/Foundation/FileReading.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ns {
namespace {

ErrorRef fileReadError(int posixError, const std::filesystem::path& path) {
  const std::int64_t code = posixError == ENOENT || posixError == ENOTDIR ? FileReadNoSuchFileError
                            : posixError == EACCES || posixError == EPERM  ? FileReadNoPermissionError
                                                                           : FileReadUnknownError;
  const std::string name = path.filename().string();
  const std::string description =
      code == FileReadNoPermissionError
          ? fmt::format("The file \u201c{}\u201d couldn\u2019t be opened because you don\u2019t have permission to view it.", name)
          : fmt::format("The file \u201c{}\u201d couldn\u2019t be opened.", name);
  const ErrorRef underlying =
      Error::make("NSPOSIXErrorDomain", posixError, {{LocalizedDescriptionKey, std::string(std::strerror(posixError))}});
  return Error::make(CocoaErrorDomain, code,
                     {{LocalizedDescriptionKey, description}, {"NSFilePath", path.string()}, {UnderlyingErrorKey, underlying}});
}

}  // namespace

Result<std::string> readFileContents(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return failure(fileReadError(errno, path));
  std::string contents;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      return failure(fileReadError(error, path));
    }
    if (n == 0) break;
    contents.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return contents;
}

}  // namespace ns
