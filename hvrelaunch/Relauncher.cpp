#include "hvrelaunch/Relauncher.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
// This glibc's header declares its functions without C linkage.
extern "C" {
#include <sys/pidfd.h>
}

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <fmt/format.h>

#include "CorvixNativeUI/Core/Extensions/StringPathAdditions.h"
#include "Platform/AppKit/RunningApplication.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/SystemLog.h"
#include "Platform/Foundation/Task.h"

namespace hvrelaunch {
namespace {

enum class Wait { ended, timedOut };

// Waits until the application running as the process has ended; a process that is no
// application, or has ended already (a zombie too), ends the wait at once.
Wait waitUntilEnded(pid_t pid, std::chrono::milliseconds limit) {
  const auto application = ns::RunningApplication::withProcessIdentifier(pid);
  if (!application) return Wait::ended;
  const int pidfd = ::pidfd_open(pid, 0);
  if (pidfd < 0) return Wait::ended;
  // Looked up again while the descriptor holds the process: still that application, so the
  // descriptor is the process that was found, not a later one with its number.
  const auto again = ns::RunningApplication::withProcessIdentifier(pid);
  if (!again || again->executableURL()->path() != application->executableURL()->path()) {
    ::close(pidfd);
    return Wait::ended;
  }
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd ended{.fd = pidfd, .events = POLLIN, .revents = 0};
    const int ready = ::poll(&ended, 1, static_cast<int>(std::clamp<std::int64_t>(left.count(), 0, INT_MAX)));
    if (ready < 0 && errno == EINTR) continue;
    ::close(pidfd);
    return ready == 0 ? Wait::timedOut : Wait::ended;
  }
}

// Starts the executable by itself, detached: a session of its own, no streams, the root folder.
bool start(const std::string& executable) {
  auto task = ns::Task::launch({.executable = executable,
                                .currentDirectory = "/",
                                .discardStandardInput = true,
                                .standardOutput = ns::TaskStream::discard,
                                .standardError = ns::TaskStream::discard,
                                .newSession = true});
  return task.has_value();
}

}  // namespace

std::int64_t parseProcessIdentifier(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  std::int64_t value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    const int digit = text[at] - '0';
    if (value > (INT64_MAX - digit) / 10) return negative ? INT64_MIN : INT64_MAX;
    value = value * 10 + digit;
  }
  return negative ? -value : value;
}

std::chrono::milliseconds waitLimit(const char* value) {
  if (!value) return defaultWaitLimit;
  char* end = nullptr;
  const double seconds = std::strtod(value, &end);
  if (end == value || *end != '\0' || !std::isfinite(seconds) || seconds <= 0 || seconds > 1e9)
    return defaultWaitLimit;
  return std::chrono::milliseconds(static_cast<std::int64_t>(std::ceil(seconds * 1000)));
}

std::optional<std::string> bundleExecutable(const std::string& bundlePath) {
  const std::filesystem::path contents = std::filesystem::path(bundlePath) / "Contents";
  const auto info = ns::readPropertyListFile(contents / "Info.plist");
  if (!info || !info->dictionary()) return std::nullopt;
  const auto found = info->dictionary()->find("CFBundleExecutable");
  if (found == info->dictionary()->end() || !found->second.string()) return std::nullopt;
  const std::string& name = *found->second.string();
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
      name.find('\0') != std::string::npos)
    return std::nullopt;
  const auto executable = (contents / "MacOS" / name).string();
  struct stat status {};
  if (::stat(executable.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || ::access(executable.c_str(), X_OK) != 0)
    return std::nullopt;
  return executable;
}

int relaunchMain(int argc, char** argv) {
  if (argc < 3) {
    ns::logLine("Usage: hvrelaunch <application path> <process identifier>");
    return 1;
  }
  const std::int64_t pid = parseProcessIdentifier(argv[2]);
  // 0 or less names no one process: opening at once could start a second instance beside a running one.
  if (pid <= 0) {
    ns::logLine(fmt::format("hvrelaunch: \"{}\" is not a process identifier", argv[2]));
    return 1;
  }
  std::string path = vx_expandingTildeInPath(argv[1]);
  if (!path.empty() && path.front() != '/') path = (std::filesystem::current_path() / path).string();
  const auto failed = [&] {
    ns::logLine("Error: could not relaunch application at " + path);
    return 1;
  };

  const auto limit = waitLimit(std::getenv(waitLimitVariable));
  if (pid <= INT_MAX && waitUntilEnded(static_cast<pid_t>(pid), limit) == Wait::timedOut) {
    ns::logLine(fmt::format("hvrelaunch: process {} was still running after {} seconds", pid,
                            std::chrono::duration<double>(limit).count()));
    return failed();
  }
  const auto executable = bundleExecutable(path);
  if (!executable || !start(*executable)) return failed();
  return 0;
}

}  // namespace hvrelaunch
