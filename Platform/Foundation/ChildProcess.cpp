#include "Platform/Foundation/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <thread>

extern char** environ;

namespace ns {
namespace {

// Spawns with stdin from /dev/null, stdout to `outputFd` (or /dev/null) and stderr to /dev/null.
std::optional<pid_t> spawn(const std::vector<std::string>& arguments, int outputFd) {
  if (arguments.empty()) return std::nullopt;
  std::vector<char*> argv;
  for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (outputFd >= 0)
    posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
  else
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return std::nullopt;
  return pid;
}

int waitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

std::optional<ChildProcessResult> runChildProcess(const std::vector<std::string>& arguments,
                                                  std::chrono::milliseconds timeout) {
  std::array<int, 2> pipeFds{};
  if (pipe2(pipeFds.data(), O_CLOEXEC) != 0) return std::nullopt;
  const auto pid = spawn(arguments, pipeFds[1]);
  close(pipeFds[1]);
  if (!pid) {
    close(pipeFds[0]);
    return std::nullopt;
  }

  std::string output;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  bool timedOut = false;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      timedOut = true;
      break;
    }
    pollfd readable{pipeFds[0], POLLIN, 0};
    const int ready = poll(&readable, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {
      timedOut = ready == 0;
      break;
    }
    std::array<char, 4096> buffer{};
    const ssize_t n = read(pipeFds[0], buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    output.append(buffer.data(), static_cast<std::size_t>(n));
  }
  close(pipeFds[0]);
  if (timedOut) kill(*pid, SIGKILL);
  const int status = waitFor(*pid);
  if (timedOut) return std::nullopt;
  return ChildProcessResult{status, std::move(output)};
}

bool launchChildProcess(const std::vector<std::string>& arguments) {
  const auto pid = spawn(arguments, -1);
  if (!pid) return false;
  // Reaped in the background, so a long-running program leaves no zombie and blocks nobody.
  std::thread([child = *pid] { waitFor(child); }).detach();
  return true;
}

}  // namespace ns
