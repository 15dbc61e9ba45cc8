/*
 * Builds the process list from /proc in two passes: the numeric folder names are collected and
 * sorted first, then each folder's stat line and program are read into an entry. Looking up one
 * identifier builds the whole list and searches it, so both answers follow the same rules. A
 * process can end between the passes, and a folder whose files can no longer be read is skipped.
 * The argument area size, fixed on first use, is the one state the calls share.
 */
#include "CorvixNativeUI/Files/Process/RunningApplication/VXObjCRunningProcess.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "CorvixNativeUI/Files/Process/RunningApplication/ProcessStat.h"
#include "Platform/Base/UTF8.h"
#include "Platform/ObjC/Registration.h"

VX_CLASS(VXObjCRunningProcess,
         .instanceMethods = {
              {"initWithPID:groupPID:parentPID:executable:", &VXObjCRunningProcess::initWithPID},
              {"PID", &VXObjCRunningProcess::PID},
              {"setPID:", &VXObjCRunningProcess::setPID},
              {"groupPID", &VXObjCRunningProcess::groupPID},
              {"setGroupPID:", &VXObjCRunningProcess::setGroupPID},
              {"parentPID", &VXObjCRunningProcess::parentPID},
              {"setParentPID:", &VXObjCRunningProcess::setParentPID},
              {"executable", &VXObjCRunningProcess::executable},
              {"setExecutable:", &VXObjCRunningProcess::setExecutable},
          },
         .classMethods = {
              {"allRunningProcesses", &VXObjCRunningProcess::allRunningProcesses},
              {"runningProcessWithPID:", &VXObjCRunningProcess::runningProcessWithPID},
          });

namespace {

// At most `limit` bytes of the file; nothing when it cannot be read.
std::optional<std::string> readHead(const std::string& path, std::size_t limit) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string bytes(limit, '\0');
  std::size_t total = 0;
  while (total < limit) {
    // One read may give fewer bytes than asked, so reading goes on until the limit or the end of
    // the file; a call interrupted by a signal is simply repeated.
    const ssize_t n = ::read(fd, bytes.data() + total, limit - total);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    total += static_cast<std::size_t>(n);
  }
  ::close(fd);
  bytes.resize(total);
  return bytes;
}

// The program the process runs; nothing when neither its link nor its argument area tells.
std::optional<std::string> executableOf(const std::string& folder) {
  std::error_code error;
  // The link is unreadable for kernel threads and often for other users' processes. The argument
  // area is then tried, and it is empty for a kernel thread, which so ends up with no program.
  if (auto link = std::filesystem::read_symlink(folder + "/exe", error); !error && !link.empty()) return link.string();
  const auto arguments = readHead(folder + "/cmdline", VXObjCRunningProcess::argumentAreaSize());
  if (!arguments || arguments->empty()) return std::nullopt;
  // The first item ends at its NUL, or at the end of what was read.
  std::string first = arguments->substr(0, arguments->find('\0'));
  // A process can overwrite its own argument area; one that starts with NUL leaves an empty first
  // item, which names no program.
  if (first.empty()) return std::nullopt;
  return first;
}

}  // namespace

void VXObjCRunningProcess::initWithPID(std::int32_t pid, std::int32_t groupPID, std::int32_t parentPID,
                                       std::optional<std::string> executable) {
  pid_ = pid;
  groupPID_ = groupPID;
  parentPID_ = parentPID;
  executable_ = std::move(executable);
}

std::size_t VXObjCRunningProcess::argumentAreaSize() {
  static std::once_flag once;
  static std::size_t size = 4096;
  // Concurrent first callers wait here until one of them has stored the size, so the plain static
  // needs no further lock. If the system gives no positive value, the preset 4096 stays for good.
  std::call_once(once, [] {
    // sysconf answers -1 without touching errno when there is no fixed limit. Clearing it first
    // keeps an older error out of the message, which then falls back to EINVAL.
    errno = 0;
    const long value = ::sysconf(_SC_ARG_MAX);
    if (value > 0)
      size = static_cast<std::size_t>(value);
    else
      std::fprintf(stderr, "sysctl argument size: %s\n", std::strerror(errno ? errno : EINVAL));
  });
  return size;
}

std::optional<std::vector<objc::Ref<VXObjCRunningProcess>>> VXObjCRunningProcess::allRunningProcesses() {
  std::error_code error;
  std::filesystem::directory_iterator entries("/proc", error);
  if (error) return std::nullopt;
  std::vector<std::pair<std::int32_t, std::string>> folders;
  for (const auto& entry : entries) {
    const std::string name = entry.path().filename().string();
    std::int32_t pid = 0;
    const auto [end, failed] = std::from_chars(name.data(), name.data() + name.size(), pid);
    // The whole name must be a positive number: "self" does not parse, and a name like "42x" would
    // stop before its end.
    if (failed != std::errc() || end != name.data() + name.size() || pid <= 0) continue;
    folders.emplace_back(pid, entry.path().string());
  }
  // The directory promises no order. The pairs compare by number first, so 9 comes before 10,
  // which sorting by path would reverse.
  std::sort(folders.begin(), folders.end());

  std::vector<objc::Ref<VXObjCRunningProcess>> processes;
  for (const auto& [pid, folder] : folders) {
    const auto line = readHead(folder + "/stat", 4096);
    const auto stat = line ? parseProcessStat(*line) : std::nullopt;
    if (!stat) continue;
    auto executable = executableOf(folder);
    if (!executable) continue;
    // A path that is not UTF-8 costs the entry its path but not its place in the list, unlike an
    // unknown program above, which drops the entry.
    if (!ns::text::isValidUTF8(*executable)) executable.reset();
    processes.push_back(make(pid, stat->group, stat->parent, std::move(executable)));
  }
  return processes;
}

objc::Ref<VXObjCRunningProcess> VXObjCRunningProcess::runningProcessWithPID(std::int32_t pid) {
  const auto processes = allRunningProcesses();
  // An unreadable table and an identifier that is not listed give the same null. A living process
  // whose program cannot be told is not listed either.
  if (!processes) return nullptr;
  for (const auto& process : *processes)
    if (process->PID() == pid) return process;
  return nullptr;
}
