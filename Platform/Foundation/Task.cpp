/*
 * Starts a child process with posix_spawn and follows it through a process descriptor and up to
 * two pipes. Task::launch checks the configuration, builds the file actions, arguments and
 * environment, spawns, and hands the reading ends to the Task. From then on reapIfExited is what
 * records the exit status, and the status getters answer only after it has done so. The reading
 * loops wait with poll and pass output to a receiver. The mutex guards the reaped state and its
 * result, not the streams.
 */
#include "Platform/Foundation/Task.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
// This glibc's header declares its functions without C linkage.
extern "C" {
#include <sys/pidfd.h>
}

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <thread>
#include <utility>

#include "Platform/Foundation/FileWriting.h"

extern char** environ;

namespace ns {
namespace {

// The kernel's identifier type for waiting on a process descriptor (glibc does not name it yet).
constexpr idtype_t waitOnProcessDescriptor = static_cast<idtype_t>(3);
constexpr std::int64_t FileNoSuchFileError = 4;

ErrorRef posixError(int number) {
  return Error::make(POSIXErrorDomain, number, {{LocalizedDescriptionKey, std::string(std::strerror(number))}});
}

ErrorRef launchError(int number, const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  if (number == ENOENT || number == ENOTDIR)
    return Error::make(CocoaErrorDomain, FileNoSuchFileError,
                       {{LocalizedDescriptionKey, "The file \u201c" + name + "\u201d doesn\u2019t exist."},
                        {FilePathErrorKey, path},
                        {UnderlyingErrorKey, objc::Value(posixError(number))}});
  return Error::make(POSIXErrorDomain, number,
                     {{LocalizedDescriptionKey, std::string(std::strerror(number))},
                      {FilePathErrorKey, path},
                      {UnderlyingErrorKey, objc::Value(posixError(number))}});
}

ErrorRef invalidInput(const std::string& message) {
  return Error::make(POSIXErrorDomain, EINVAL, {{LocalizedDescriptionKey, message}});
}

// The spawn call takes C strings, which would be cut short at an inner NUL.
bool holdsNul(const std::string& text) { return text.find('\0') != std::string::npos; }

std::optional<ErrorRef> checked(const TaskConfiguration& configuration) {
  if (configuration.executable.empty() || holdsNul(configuration.executable))
    return invalidInput("The executable path is empty or holds a NUL character.");
  for (const auto& argument : configuration.arguments)
    if (holdsNul(argument)) return invalidInput("An argument holds a NUL character.");
  if (configuration.environment)
    for (const auto& [name, value] : *configuration.environment) {
      // A name with = in it would be split at the wrong place, since the child gets name=value as
      // one string.
      if (name.empty() || name.find('=') != std::string::npos || holdsNul(name))
        return invalidInput("The environment variable name \u201c" + name.substr(0, name.find('\0')) +
                            "\u201d is empty or holds \u201c=\u201d or a NUL character.");
      if (holdsNul(value)) return invalidInput("The value of the environment variable " + name + " holds a NUL character.");
    }
  // With a search path the file is not known yet, so posix_spawnp does the looking and its error
  // is reported after the spawn.
  if (!configuration.searchPath) {
    struct stat info {};
    if (::stat(configuration.executable.c_str(), &info) != 0) return launchError(errno, configuration.executable);
    if (!S_ISREG(info.st_mode) || ::access(configuration.executable.c_str(), X_OK) != 0)
      return launchError(EACCES, configuration.executable);
  }
  if (configuration.currentDirectory) {
    const auto& folder = *configuration.currentDirectory;
    if (holdsNul(folder)) return invalidInput("The current folder holds a NUL character.");
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) return launchError(errno, folder);
    if (!S_ISDIR(info.st_mode)) return launchError(ENOTDIR, folder);
  }
  return std::nullopt;
}

// Descriptors owned until released.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    // The source is emptied before the old descriptor is closed, so even moving onto itself keeps
    // the descriptor open.
    reset(std::exchange(other.fd_, -1));
    return *this;
  }
  ~Descriptor() { reset(); }
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }
  void reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_ = -1;
};

struct Pipe {
  Descriptor read, write;
};

std::optional<Pipe> makePipe() {
  int fds[2];
  // Close-on-exec keeps both ends out of other programs started meanwhile; the copy that dup2
  // makes in the child lacks the flag and survives.
  if (::pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
  return Pipe{Descriptor(fds[0]), Descriptor(fds[1])};
}

// The file actions that give the child its three streams and nothing else of ours.
class FileActions {
 public:
  FileActions() { posix_spawn_file_actions_init(&actions_); }
  ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
  posix_spawn_file_actions_t* get() { return &actions_; }

  // Returns an error number and leaves errno aside, as the posix_spawn functions do. For
  // TaskStream::pipe the pipe argument must hold a value.
  int connect(TaskStream stream, int target, const std::optional<Pipe>& pipe) {
    switch (stream) {
      case TaskStream::inherit:
        return 0;
      case TaskStream::pipe:
        return posix_spawn_file_actions_adddup2(&actions_, pipe->write.get(), target);
      case TaskStream::discard:
        return posix_spawn_file_actions_addopen(&actions_, target, "/dev/null",
                                                target == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
    }
    return EINVAL;
  }

 private:
  posix_spawn_file_actions_t actions_;
};

// Gives the child default signal handling and an empty signal mask, so signals ignored or blocked
// here do not carry over; newSession also puts it in a session of its own.
class SpawnAttributes {
 public:
  explicit SpawnAttributes(bool newSession) {
    posix_spawnattr_init(&attributes_);
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes_, &all);
    posix_spawnattr_setsigmask(&attributes_, &none);
    posix_spawnattr_setflags(&attributes_, static_cast<short>(POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK |
                                                              (newSession ? POSIX_SPAWN_SETSID : 0)));
  }
  ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  const posix_spawnattr_t* get() const { return &attributes_; }

 private:
  posix_spawnattr_t attributes_;
};

// Turns a deadline into a poll timeout: -1 waits without limit, 0 means it has passed. Rounding up
// makes 0.3 ms left into 1, so 0 does not come early, and the cap of 1,000,000 ms keeps the value
// within int; callers loop until the deadline itself.
int millisecondsUntil(std::optional<Task::Clock::time_point> until) {
  if (!until) return -1;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(*until - Task::Clock::now()).count();
  if (left <= 0) return 0;
  return static_cast<int>(std::min<long long>(left, 1'000'000));
}

}  // namespace

Result<std::unique_ptr<Task>> Task::launch(const TaskConfiguration& configuration) {
  if (auto error = checked(configuration)) return failure(*error);

  // Both pipes stay local, so the writing ends close when launch returns. A reader would otherwise
  // not see the end of the output, because this process would still hold a writing end.
  std::optional<Pipe> output, errorOutput;
  if (configuration.standardOutput == TaskStream::pipe && !(output = makePipe())) return failure(posixError(errno));
  if (configuration.standardError == TaskStream::pipe && !(errorOutput = makePipe())) return failure(posixError(errno));

  FileActions actions;
  int failed = configuration.discardStandardInput ? actions.connect(TaskStream::discard, STDIN_FILENO, std::nullopt) : 0;
  if (!failed) failed = actions.connect(configuration.standardOutput, STDOUT_FILENO, output);
  if (!failed) failed = actions.connect(configuration.standardError, STDERR_FILENO, errorOutput);
  // Descriptors from here up are closed in the child. A passed descriptor becomes number 3 and
  // moves the start to 4.
  int firstClosed = STDERR_FILENO + 1;
  if (!failed && configuration.passedDescriptor) {
    failed = posix_spawn_file_actions_adddup2(actions.get(), *configuration.passedDescriptor, firstClosed);
    ++firstClosed;
  }
  // File actions run in the order added, so this has to follow the dup2 calls, whose sources it
  // closes.
  if (!failed) failed = posix_spawn_file_actions_addclosefrom_np(actions.get(), firstClosed);
  if (!failed && configuration.currentDirectory)
    failed = posix_spawn_file_actions_addchdir_np(actions.get(), configuration.currentDirectory->c_str());
  if (failed) return failure(posixError(failed));

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(configuration.executable.c_str()));
  for (const auto& argument : configuration.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  std::vector<std::string> entries;
  std::vector<char*> envp;
  if (configuration.environment) {
    // All strings are in place before their pointers are taken, since a growing vector moves them.
    for (const auto& [name, value] : *configuration.environment) entries.push_back(name + "=" + value);
    for (auto& entry : entries) envp.push_back(entry.data());
    envp.push_back(nullptr);
  }

  SpawnAttributes attributes(configuration.newSession);
  pid_t pid = 0;
  const auto spawn = configuration.searchPath ? posix_spawnp : posix_spawn;
  failed = spawn(&pid, argv[0], actions.get(), attributes.get(), argv.data(),
                 configuration.environment ? envp.data() : environ);
  if (failed) return failure(launchError(failed, configuration.executable));

  // The descriptor stays tied to this process, while a bare pid can be given to another process
  // once the child is reaped.
  const int pidfd = ::pidfd_open(pid, 0);
  if (pidfd < 0 && errno == ESRCH) {
    // Already ended and reaped by someone else: nothing is left to watch but its output.
    auto task = std::unique_ptr<Task>(new Task(pid, -1, output ? output->read.release() : -1,
                                               errorOutput ? errorOutput->read.release() : -1));
    // Set at once so that later waits and signals do not go to the descriptor -1; the status keeps
    // its initial value.
    task->reaped_ = true;
    return task;
  }
  if (pidfd < 0) {
    // Saved because kill and waitid may overwrite errno. The child is killed and reaped here, as
    // the Task could not follow it without a descriptor.
    const int number = errno;
    ::kill(pid, SIGKILL);
    siginfo_t info{};
    while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED) != 0 && errno == EINTR) {
    }
    return failure(posixError(number));
  }
  return std::unique_ptr<Task>(new Task(pid, pidfd, output ? output->read.release() : -1,
                                        errorOutput ? errorOutput->read.release() : -1));
}

// Does not stop the child. One that is still running is left to a detached thread, which reaps it
// when it ends so that no zombie stays behind.
Task::~Task() {
  closeStream(0);
  closeStream(1);
  if (reapIfExited()) {
    if (pidfd_ >= 0) ::close(pidfd_);
    return;
  }
  std::thread([pidfd = pidfd_] {
    siginfo_t info{};
    while (::waitid(waitOnProcessDescriptor, static_cast<id_t>(pidfd), &info, WEXITED) != 0 && errno == EINTR) {
    }
    ::close(pidfd);
  }).detach();
}

// WNOWAIT only looks, leaving the status for reapIfExited to collect. Between the child's end and
// that call this returns false while terminationStatus is still empty.
bool Task::isRunning() const {
  std::lock_guard lock(mutex_);
  if (reaped_) return false;
  siginfo_t info{};
  if (::waitid(waitOnProcessDescriptor, static_cast<id_t>(pidfd_), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
    return false;
  return info.si_pid == 0;
}

bool Task::signal(int number) const {
  std::lock_guard lock(mutex_);
  if (reaped_) return false;
  return ::pidfd_send_signal(pidfd_, number, nullptr, 0) == 0;
}

bool Task::terminate() const { return signal(SIGTERM); }

std::optional<int> Task::terminationStatus() const {
  std::lock_guard lock(mutex_);
  if (!reaped_) return std::nullopt;
  return status_;
}

std::optional<TaskTerminationReason> Task::terminationReason() const {
  std::lock_guard lock(mutex_);
  if (!reaped_) return std::nullopt;
  return reason_;
}

// Does not wait for the child. The first call to find it ended stores the status and reason; later
// calls return true without asking the kernel, which would have nothing left to give.
bool Task::reapIfExited() {
  std::lock_guard lock(mutex_);
  if (reaped_) return true;
  siginfo_t info{};
  int result;
  while ((result = ::waitid(waitOnProcessDescriptor, static_cast<id_t>(pidfd_), &info, WEXITED | WNOHANG)) != 0 &&
         errno == EINTR) {
  }
  if (result != 0 && errno == ECHILD) {
    // Reaped by someone else (or children are reaped automatically): ended, its status unknown.
    reaped_ = true;
    return true;
  }
  if (result != 0 || info.si_pid == 0) return false;
  reaped_ = true;
  // An exit code or a signal number, as reason_ tells: exit(3) gives 3 with exit, a kill by
  // SIGTERM gives 15 with uncaughtSignal.
  status_ = info.si_status;
  reason_ = info.si_code == CLD_EXITED ? TaskTerminationReason::exit : TaskTerminationReason::uncaughtSignal;
  return true;
}

// The descriptor turns readable when the child ends. Pipes are not read here, so a child that
// fills one waits for a reader and does not end.
void Task::waitUntilExit() {
  while (!reapIfExited()) {
    pollfd child{pidfd_, POLLIN, 0};
    ::poll(&child, 1, -1);
  }
}

void Task::closeStream(std::size_t index) {
  if (streams_[index] >= 0) ::close(std::exchange(streams_[index], -1));
}

// Waits once and reads at most one buffer from each ready stream. False means there was nothing to
// watch; a timeout or an interrupted poll also gives true, and callers decide whether to go on.
bool Task::pollOnce(const Receiver& received, int timeoutMilliseconds, bool watchChild) {
  std::array<pollfd, 3> watched{};
  // Maps a poll slot back to its stream: with stream 1 closed, slot 0 holds index 1, reported as
  // stream 2.
  std::array<std::size_t, 3> streamOf{};
  nfds_t count = 0;
  for (std::size_t i = 0; i < streams_.size(); ++i)
    if (streams_[i] >= 0) {
      streamOf[count] = i;
      watched[count++] = {streams_[i], POLLIN, 0};
    }
  const nfds_t streams = count;
  if (watchChild) watched[count++] = {pidfd_, POLLIN, 0};
  if (count == 0) return false;
  if (::poll(watched.data(), count, timeoutMilliseconds) <= 0) return true;

  std::array<std::uint8_t, 65536> buffer;
  for (nfds_t i = 0; i < streams; ++i) {
    // Not just POLLIN: a hang-up also has to reach read, which then returns 0 for the end.
    if (watched[i].revents == 0) continue;
    const std::size_t index = streamOf[i];
    const int stream = static_cast<int>(index) + 1;
    const ssize_t n = ::read(streams_[index], buffer.data(), buffer.size());
    if (n > 0) {
      received(stream, Event::data, std::span(buffer.data(), static_cast<std::size_t>(n)));
    } else if (n == 0) {
      closeStream(index);
      received(stream, Event::end, {});
    } else if (errno != EINTR && errno != EAGAIN) {
      closeStream(index);
      received(stream, Event::failed, {});
    }
  }
  return true;
}

// Reads one stream, 1 or 2, until it ends or the child has ended and the pipe is empty. A process
// the child started may keep the pipe open, so waiting for the end alone could last far longer.
// Stream 0 wraps to a huge index and is refused below.
void Task::readStreamUntilExit(int stream, const Receiver& received) {
  const std::size_t index = static_cast<std::size_t>(stream - 1);
  if (index >= streams_.size()) return;
  std::array<std::uint8_t, 65536> buffer;
  bool childEnded = false;
  while (streams_[index] >= 0) {
    std::array<pollfd, 2> watched{{{streams_[index], POLLIN, 0}, {pidfd_, POLLIN, 0}}};
    // Once the child has ended, only what is there now.
    const int ready = ::poll(watched.data(), childEnded ? 1 : 2, childEnded ? 0 : -1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    if (!childEnded && watched[1].revents != 0) childEnded = true;
    if (watched[0].revents == 0) continue;
    const ssize_t n = ::read(streams_[index], buffer.data(), buffer.size());
    if (n > 0) {
      received(stream, Event::data, std::span(buffer.data(), static_cast<std::size_t>(n)));
    } else if (n == 0) {
      closeStream(index);
      received(stream, Event::end, {});
    } else if (errno != EINTR && errno != EAGAIN) {
      closeStream(index);
      received(stream, Event::failed, {});
    }
  }
  // Also reached with the stream still open, in which case the receiver gets no end event.
  closeStream(index);
}

// True once the child is reaped, false at the deadline. Output may still sit in the pipes after
// true; readRemainingOutput fetches it.
bool Task::readOutput(const Receiver& received, std::optional<Clock::time_point> until) {
  for (;;) {
    if (reapIfExited()) return true;
    const int timeout = millisecondsUntil(until);
    if (until && timeout == 0) return false;
    pollOnce(received, timeout, true);
  }
}

// Reads what is left until both streams end or the grace period is over, then closes them in
// either case. Even a grace of zero gives one pass over data already there.
void Task::readRemainingOutput(const Receiver& received, Clock::duration grace) {
  const auto until = Clock::now() + grace;
  while (pollOnce(received, millisecondsUntil(until), false) && Clock::now() < until) {
  }
  closeStream(0);
  closeStream(1);
}

}  // namespace ns
