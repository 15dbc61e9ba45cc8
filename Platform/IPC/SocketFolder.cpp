/*
 * Picks the folder for this user's sockets from the environment, then creates it or checks the one
 * that is there. socketFolder chooses the path and returns it only after preparePrivateFolder has
 * accepted it, so the checks run on every call.
 */
#include "Platform/IPC/SocketFolder.h"

#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace ns::ipc {
namespace {

ns::ErrorRef folderError(const std::string& path, int code, const std::string& why) {
  return ns::Error::make("NSPOSIXErrorDomain", code,
                         {{ns::LocalizedDescriptionKey, fmt::format("The socket folder \"{}\" {}", path, why)}});
}

}  // namespace

ns::Result<void> preparePrivateFolder(const std::string& path) {
  // An existing entry is no error here, since the checks below decide whether it will do. Only the
  // last part of the path is made, so its parent must exist.
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
    return ns::failure(folderError(path, errno, std::string("cannot be made: ") + std::strerror(errno)));
  struct stat status {};
  // lstat looks at the link itself, so a link to a good folder fails the S_ISDIR test.
  if (::lstat(path.c_str(), &status) != 0)
    return ns::failure(folderError(path, errno, std::string("cannot be read: ") + std::strerror(errno)));
  if (!S_ISDIR(status.st_mode)) return ns::failure(folderError(path, ENOTDIR, "is not a folder"));
  if (status.st_uid != ::geteuid()) return ns::failure(folderError(path, EPERM, "belongs to another user"));
  // Any group or other bit refuses the folder: 0750 & 077 is 050.
  if ((status.st_mode & 077) != 0) return ns::failure(folderError(path, EPERM, "is open to other users"));
  return {};
}

ns::Result<std::string> socketFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string path;
  // A relative path would depend on the working directory, so it counts as unset.
  if (runtime && *runtime == '/') {
    path = std::string(runtime) + "/corvix";
  } else {
    const char* temporary = std::getenv("TMPDIR");
    const std::string base = temporary && *temporary == '/' ? temporary : "/tmp";
    path = fmt::format("{}/corvix-{}", base, ::geteuid());
  }
  if (auto prepared = preparePrivateFolder(path); !prepared) return ns::failure(prepared.error());
  return path;
}

}  // namespace ns::ipc
