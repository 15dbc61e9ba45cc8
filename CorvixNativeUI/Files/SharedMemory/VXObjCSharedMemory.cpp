/*
 * Creates, opens, maps and removes named POSIX shared-memory segments, and offers each operation
 * both as a C++ static function and as a selector that passes addresses as integers. Creating and
 * getting both run name check, open, fstat and mmap, then close the descriptor, because a mapping
 * outlives the descriptor it came from. Each mapping is entered in one process-wide table guarded
 * by a mutex, and unmapping looks the length up there, so a start address has to come from this
 * code to be accepted. Removing a name and unmapping memory are independent: either can be done
 * first, and both are needed to give the memory back.
 */
#include "CorvixNativeUI/Files/SharedMemory/VXObjCSharedMemory.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <limits.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>

#include "Platform/Base/Fatal.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace {

// These numbers travel as plain integers in the level argument of the log message; behind
// VXObjCLoggerAdapter they arrive as VXLogLevel::error and VXLogLevel::verbose.
constexpr std::int64_t errorLevel = 3;
constexpr std::int64_t verboseLevel = 5;
// Owner reads and writes, group reads, others get nothing. The process umask can take bits away,
// and the mode matters only when a segment is created, not when an existing one is opened.
constexpr mode_t segmentMode = 0640;

// Addresses cross the bridge as unsigned integers, 0 for none.
std::uint64_t address(const void* data) { return reinterpret_cast<std::uintptr_t>(data); }
void* pointer(std::uint64_t address) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(address)); }

// Category and details are sent as nil, which leaves their choice to the receiver.
void log(const objc::Value& logger, const std::string& message, std::int64_t level) {
  objc::send(logger, "logMessage:level:category:details:", message, level, objc::Value(), objc::Value());
}

// Appends the error number to the text, for example "Failed to open shared memory FD: 2" for
// ENOENT. The number is a parameter so that callers read errno before anything else can overwrite
// it.
void logFailure(const objc::Value& logger, const char* message, int error) {
  log(logger, fmt::format("{}: {}", message, error), errorLevel);
}

void logSizeDifference(const objc::Value& logger, std::int64_t requested, std::int64_t actual) {
  log(logger,
      fmt::format("Actual size of shared memory differs from requested size. Requested size: {} bytes, Actual "
                  "size: {} bytes",
                  requested, actual),
      verboseLevel);
}

// "/" and one component the system accepts: no other "/", no NUL, not "." or "..", within NAME_MAX.
bool isValidName(const std::string& name) {
  // The size test comes first, so front() is not reached on an empty string. NAME_MAX limits the
  // part after the slash: where it is 255, a slash and 255 characters pass, and one more is
  // refused.
  if (name.size() < 2 || name.front() != '/' || name.size() - 1 > NAME_MAX) return false;
  const std::string component = name.substr(1);
  if (component == "." || component == "..") return false;
  // The explicit length 2 keeps the NUL in the search set, since a string built from the bare
  // literal would end before it. A NUL let through would cut the name at c_str(), so "/a\0b" would
  // act on "/a".
  return component.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

// The mappings made here, by start, with the length they were mapped with.
struct Mappings {
  // Guards lengths, and is held across munmap as well as the table change.
  std::mutex mutex;
  std::map<std::uintptr_t, std::size_t> lengths;
};
// A function-local static is built on first use, and its initialisation is thread-safe.
Mappings& mappings() {
  static Mappings shared;
  return shared;
}

// Returns nullptr on failure with errno still as mmap left it, because callers log it. A length of
// 0 is refused by mmap with EINVAL.
void* mapSegment(int fd, std::size_t length) {
  void* start = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (start == MAP_FAILED) return nullptr;
  auto& all = mappings();
  std::lock_guard lock(all.mutex);
  all.lengths[reinterpret_cast<std::uintptr_t>(start)] = length;
  return start;
}

// 0 when unmapped, else the error number; EINVAL for a start that was not mapped here.
int unmapSegment(void* data) {
  auto& all = mappings();
  // The lock covers munmap and erase together. Once munmap returns, another thread's mmap may be
  // given the same address; its insertion waits here until the old entry is gone, so the erase
  // cannot drop the new one.
  std::lock_guard lock(all.mutex);
  const auto found = all.lengths.find(reinterpret_cast<std::uintptr_t>(data));
  if (found == all.lengths.end()) return EINVAL;
  // On failure the entry stays in the table, so the same address can be tried again.
  if (::munmap(data, found->second) != 0) return errno;
  all.lengths.erase(found);
  return 0;
}

// 0 when removed, else the error number.
int unlinkName(const std::string& filename) {
  if (!isValidName(filename)) return EINVAL;
  return ::shm_unlink(filename.c_str()) == 0 ? 0 : errno;
}

int openSegment(const std::string& filename, int flags) {
  if (!isValidName(filename)) {
    // Sets errno as a failing shm_open would, so callers handle a refused name and a system
    // failure the same way.
    errno = EINVAL;
    return -1;
  }
  return ::shm_open(filename.c_str(), flags, segmentMode);
}

}  // namespace

// Binds the selectors to the static functions below. Lambdas convert between integers and pointers
// where an address is passed or returned, and a nullptr result crosses as 0.
VX_CLASS(VXObjCSharedMemory,
         .classMethods = {
              {"createSharedMemoryWithFilename:size:createdSize:logger:",
               [](const std::string& filename, std::int64_t size, std::uint64_t createdSize, const objc::Value& logger) {
                 // The out-parameter is the address of the caller's 64-bit integer, as a pointer crosses.
                 if (createdSize == 0)
                   ns::fatal("VXObjCSharedMemory: createSharedMemoryWithFilename:size:createdSize:logger: needs "
                             "the address of createdSize");
                 return address(VXObjCSharedMemory::createSharedMemory(
                     filename, size, *static_cast<std::int64_t*>(pointer(createdSize)), logger));
               }},
              {"getSharedMemoryWithFilename:size:logger:",
               [](const std::string& filename, std::int64_t size, const objc::Value& logger) {
                 return address(VXObjCSharedMemory::getSharedMemory(filename, size, logger));
               }},
              {"unmapAndUnlinkSharedMemoryWithData:size:filename:logger:",
               [](std::uint64_t data, std::int64_t size, const std::string& filename, const objc::Value& logger) {
                 return VXObjCSharedMemory::unmapAndUnlinkSharedMemory(pointer(data), size, filename, logger);
               }},
              {"unmapSharedMemoryWithData:size:logger:",
               [](std::uint64_t data, std::int64_t size, const objc::Value& logger) {
                 return VXObjCSharedMemory::unmapSharedMemory(pointer(data), size, logger);
               }},
              {"unlinkSharedMemoryWithFilename:logger:", &VXObjCSharedMemory::unlinkSharedMemory},
          });

void* VXObjCSharedMemory::createSharedMemory(const std::string& filename, std::int64_t size,
                                             std::int64_t& createdSize, const objc::Value& logger) {
  constexpr int flags = O_RDWR | O_NONBLOCK | O_CREAT | O_EXCL;
  int fd = openSegment(filename, flags);
  // O_EXCL makes an existing name fail instead of handing back a segment that others may have
  // mapped. The old name is then removed and creation tried once more; if another process takes
  // the name in between, the second EEXIST is logged as a failure.
  if (fd < 0 && errno == EEXIST) {
    unlinkSharedMemory(filename, logger);
    fd = openSegment(filename, flags);
  }
  if (fd < 0) {
    logFailure(logger, "Failed to create shared memory FD", errno);
    return nullptr;
  }
  // For failures after the name has been made: logs, removes the name and closes the descriptor.
  // The error arrives by value, so the cleanup calls cannot change the number that is logged.
  const auto fail = [&](const char* message, int error) -> void* {
    logFailure(logger, message, error);
    unlinkName(filename);
    ::close(fd);
    return nullptr;
  };
  // A new segment has length 0 and gets its bytes, all zero, from this call. A negative size fails
  // here with EINVAL; a size of 0 passes and fails later at the mapping.
  if (::ftruncate(fd, static_cast<off_t>(size)) != 0) return fail("Failed to truncate shared memory FD", errno);
  struct stat status {};
  if (::fstat(fd, &status) != 0) return fail("Failed to mmap shared memory", errno);
  const std::int64_t actual = status.st_size;
  if (actual != size) logSizeDifference(logger, size, actual);
  void* start = mapSegment(fd, static_cast<std::size_t>(actual));
  if (!start) return fail("Failed to mmap shared memory", errno);
  ::close(fd);
  // Written on success alone; after a failure the caller's variable keeps its old value.
  createdSize = actual;
  log(logger,
      fmt::format("Created shared memory with filename \"{}\". Requested size: {} bytes, Actual size: {} bytes",
                  filename, size, actual),
      verboseLevel);
  return start;
}

void* VXObjCSharedMemory::getSharedMemory(const std::string& filename, std::int64_t size, const objc::Value& logger) {
  // Without O_CREAT a missing name fails with ENOENT, so looking for a segment does not make one.
  const int fd = openSegment(filename, O_RDWR | O_NONBLOCK);
  if (fd < 0) {
    logFailure(logger, "Failed to open shared memory FD", errno);
    return nullptr;
  }
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    logFailure(logger, "Failed to retrieved shared memory", errno);
    ::close(fd);
    return nullptr;
  }
  const std::int64_t actual = status.st_size;
  // A difference is logged in both directions, but only a shorter segment is refused. With 4096
  // bytes present, asking for 1024 maps all 4096, while asking for 8192 returns nullptr with just
  // this verbose message.
  if (actual != size) logSizeDifference(logger, size, actual);
  // A caller expecting more than the segment holds would read past its end.
  if (actual < size) {
    ::close(fd);
    return nullptr;
  }
  void* start = mapSegment(fd, static_cast<std::size_t>(actual));
  if (!start)
    logFailure(logger, "Failed to retrieved shared memory", errno);
  else
    log(logger, fmt::format("Retrieved shared memory with FD {} and Size {}", fd, size), verboseLevel);
  ::close(fd);
  return start;
}

bool VXObjCSharedMemory::unmapAndUnlinkSharedMemory(void* data, std::int64_t, const std::string& filename,
                                                    const objc::Value& logger) {
  // A failed unmap does not stop the removal of the name. Each failure is logged separately, and
  // the result is true only if both steps worked. The size argument is ignored in favour of the
  // recorded length.
  const int unmapped = unmapSegment(data);
  if (unmapped != 0) logFailure(logger, "Failed to unmap shared memory", unmapped);
  const int unlinked = unlinkName(filename);
  if (unlinked != 0) logFailure(logger, "Failed to unlink shared memory", unlinked);
  return unmapped == 0 && unlinked == 0;
}

// Uses neither the size nor the logger: an unknown or already unmapped address just gives false.
bool VXObjCSharedMemory::unmapSharedMemory(void* data, std::int64_t, const objc::Value&) {
  return unmapSegment(data) == 0;
}

// Removes the name alone. Existing mappings, here or in other processes, keep working until they
// are unmapped.
bool VXObjCSharedMemory::unlinkSharedMemory(const std::string& filename, const objc::Value&) {
  return unlinkName(filename) == 0;
}
