/*
 * Starts child programs with posix_spawn, their standard output and error on two pipes, and
 * gathers what they write. runProcess does it in one blocking call: it drains both pipes until
 * they end or the deadline passes, then reaps the child. RunningProcess instead keeps non-blocking
 * copies of the read ends and a process descriptor, so the caller can poll between other work. In
 * both, the child's status is collected by a single successful waitpid.
 */
#include "tests/integration/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>
#include <stdexcept>

extern char** environ;

namespace integration {
namespace {

class Pipe {
 public:
  Pipe() {
    // Close-on-exec keeps these descriptors out of any child. Another child that inherited a write
    // end would hold the stream open after its real writer had ended.
    if (pipe2(fds_.data(), O_CLOEXEC) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  }
  ~Pipe() {
    closeRead();
    closeWrite();
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  int readEnd() const { return fds_[0]; }
  int writeEnd() const { return fds_[1]; }
  void closeRead() { closeFd(fds_[0]); }
  void closeWrite() { closeFd(fds_[1]); }

 private:
  // The -1 marks a closed end, so the destructor may run after closeRead or closeWrite without
  // closing a reused number.
  static void closeFd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
  std::array<int, 2> fds_{-1, -1};
};

// The result points into the given strings, which must outlive it and stay unmodified. The closing
// null is how posix_spawn finds the end of the list.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> result;
  for (auto& text : texts) result.push_back(text.data());
  result.push_back(nullptr);
  return result;
}

}  // namespace

Environment::Environment() {
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    // Splits at the first equals sign, so "A=b=c" gives the name A and the value "b=c". Entries
    // without one are dropped.
    const auto equals = text.find('=');
    if (equals != std::string::npos) variables_[text.substr(0, equals)] = text.substr(equals + 1);
  }
}

Environment& Environment::set(const std::string& name, const std::string& value) {
  variables_[name] = value;
  return *this;
}

Environment& Environment::unset(const std::string& name) {
  variables_.erase(name);
  return *this;
}

std::vector<std::string> Environment::entries() const {
  std::vector<std::string> result;
  for (const auto& [name, value] : variables_) result.push_back(name + "=" + value);
  return result;
}

ProcessResult runProcess(const std::vector<std::string>& argv, const Environment& environment,
                         std::chrono::milliseconds timeout) {
  Pipe out, err;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The copies that dup2 makes do not carry close-on-exec, so the child keeps just these two.
  posix_spawn_file_actions_adddup2(&actions, out.writeEnd(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err.writeEnd(), STDERR_FILENO);
  // Copies are needed because posix_spawn takes pointers to non-const characters.
  auto arguments = argv;
  auto variables = environment.entries();
  auto argumentPointers = pointers(arguments);
  auto variablePointers = pointers(variables);
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, arguments.at(0).c_str(), &actions, nullptr, argumentPointers.data(), variablePointers.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + argv.at(0) + ": " + std::strerror(spawned));
  // While this process held a write end itself, reading would never reach the end of the stream.
  out.closeWrite();
  err.closeWrite();

  ProcessResult result;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::array<pollfd, 2> fds{{{out.readEnd(), POLLIN, 0}, {err.readEnd(), POLLIN, 0}}};
  std::array<std::string*, 2> sinks{&result.out, &result.err};
  // Both pipes are served in one loop, so a child that fills one of them is not stuck while the
  // other is being read.
  while (fds[0].fd >= 0 || fds[1].fd >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.timedOut = true;
      // The output gathered so far stays in the result, and the wait below then reports SIGKILL as
      // the signal.
      kill(pid, SIGKILL);
      break;
    }
    if (poll(fds.data(), fds.size(), static_cast<int>(left.count())) < 0 && errno != EINTR) break;
    for (size_t index = 0; index < fds.size(); ++index) {
      if (fds[index].fd < 0 || fds[index].revents == 0) continue;
      char buffer[4096];
      const ssize_t got = read(fds[index].fd, buffer, sizeof buffer);
      // At most 4096 bytes are taken at a time; poll reports the descriptor again while more is
      // waiting. A finished stream gets -1, which poll ignores.
      if (got > 0)
        sinks[index]->append(buffer, static_cast<size_t>(got));
      else if (got == 0 || errno != EINTR)
        fds[index].fd = -1;
    }
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

RunningProcess::RunningProcess(const std::vector<std::string>& argv, const Environment& environment) {
  Pipe out, err;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out.writeEnd(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err.writeEnd(), STDERR_FILENO);
  auto arguments = argv;
  auto variables = environment.entries();
  auto argumentPointers = pointers(arguments);
  auto variablePointers = pointers(variables);
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, arguments.at(0).c_str(), &actions, nullptr, argumentPointers.data(), variablePointers.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + argv.at(0) + ": " + std::strerror(spawned));
  pid_ = pid;
  // This descriptor becomes readable when the child ends, which lets waitForEnd sleep with a
  // time-out.
  pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  // The duplicates outlive the two local pipes, whose destructors close the original ends, the
  // write ends included.
  out_ = fcntl(out.readEnd(), F_DUPFD_CLOEXEC, 0);
  err_ = fcntl(err.readEnd(), F_DUPFD_CLOEXEC, 0);
  for (const int fd : {out_, err_}) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

RunningProcess::~RunningProcess() {
  if (!reaped_) {
    // Skipped once the child is reaped, since its number may by then belong to another process.
    kill(pid_, SIGKILL);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
  for (const int fd : {pidfd_, out_, err_})
    if (fd >= 0) close(fd);
}

void RunningProcess::readStreams() {
  for (auto [fd, sink] : {std::pair{out_, &result_.out}, std::pair{err_, &result_.err}}) {
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(fd, buffer, sizeof buffer)) > 0) sink->append(buffer, static_cast<size_t>(got));
  }
}

bool RunningProcess::poll() {
  readStreams();
  if (reaped_) return true;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
  reaped_ = true;
  if (WIFEXITED(status)) result_.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result_.signal = WTERMSIG(status);
  // Read once more, because the child may have written between the first read and its end.
  readStreams();
  return true;
}

bool RunningProcess::waitForEnd(std::chrono::milliseconds timeout) {
  pollfd ended{.fd = pidfd_, .events = POLLIN, .revents = 0};
  // The streams are not read during this wait; the poll() below takes in what they hold and reaps
  // the child.
  while (::poll(&ended, 1, static_cast<int>(timeout.count())) < 0 && errno == EINTR) {
  }
  return poll();
}

}  // namespace integration
