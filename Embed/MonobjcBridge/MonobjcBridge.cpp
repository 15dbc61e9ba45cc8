#include "Embed/MonobjcBridge/MonobjcBridge.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <new>
#include <memory>
#include <mutex>
#include <vector>

#include "Embed/MonobjcBridge/MonobjcPackage.h"

namespace {

// A package the runtime was handed: it keeps pointers into these bytes and names for good.
struct LoadedPackage {
  std::vector<unsigned char> bytes;
  std::vector<monobjc::PackageEntry> entries;
  std::vector<MonoBundledAssembly> assemblies;
  std::vector<const MonoBundledAssembly*> list;
};

// Only a regular file of at most the package limit is read; opening does not wait (a FIFO).
bool readFile(const char* path, std::vector<unsigned char>& bytes) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat info{};
  if (fstat(fd, &info) != 0) {
    const int error = errno;
    close(fd);
    errno = error;
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    close(fd);
    errno = S_ISDIR(info.st_mode) ? EISDIR : ENOEXEC;
    return false;
  }
  if (static_cast<std::uintmax_t>(info.st_size) > monobjc::kMaxPackageSize) {
    close(fd);
    errno = EFBIG;
    return false;
  }
  bytes.resize(static_cast<size_t>(info.st_size));
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = read(fd, bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      const int error = got == 0 ? ENOEXEC : errno;  // the file shrank while we read it
      close(fd);
      errno = error;
      return false;
    }
    done += static_cast<size_t>(got);
  }
  close(fd);
  return true;
}

const MonoBundledAssembly** packagedAssemblies(const char* path, int* count) {
  auto package = std::make_unique<LoadedPackage>();
  if (path == nullptr) {
    errno = EINVAL;
    return nullptr;
  }
  if (!readFile(path, package->bytes)) return nullptr;
  auto entries = monobjc::parsePackage(package->bytes);
  if (!entries) {
    errno = ENOEXEC;
    return nullptr;
  }
  package->entries = std::move(*entries);
  package->assemblies.reserve(package->entries.size());
  for (const auto& entry : package->entries)
    package->assemblies.push_back(
        {entry.name.c_str(), entry.data.data(), static_cast<unsigned int>(entry.data.size())});
  for (const auto& assembly : package->assemblies) package->list.push_back(&assembly);
  package->list.push_back(nullptr);
  if (count != nullptr) *count = static_cast<int>(package->entries.size());

  // Never freed: the runtime reads the assemblies until the process ends.
  static std::mutex lock;
  static auto* loaded = new std::vector<std::unique_ptr<LoadedPackage>>;
  const std::lock_guard guard(lock);
  loaded->push_back(std::move(package));
  return loaded->back()->list.data();
}

}  // namespace

// Nothing escapes to the C caller: running out of memory is one more reason to answer NULL.
extern "C" const MonoBundledAssembly** monobjc_get_packaged_assemblies(const char* path, int* count) {
  try {
    return packagedAssemblies(path, count);
  } catch (const std::bad_alloc&) {
    errno = ENOMEM;
    return nullptr;
  }
}
