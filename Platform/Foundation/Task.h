#pragma once

#include <sys/types.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Platform/ObjC/Error.h"

namespace ns {

// How one of the child's standard streams is connected.
enum class TaskStream { inherit, pipe, discard };

struct TaskConfiguration {
  // An absolute path; with searchPath, a name looked up along "PATH".
  std::string executable = {};
  bool searchPath = false;
  // The arguments after the program itself.
  std::vector<std::string> arguments = {};
  // The child's whole environment; none: this process's.
  std::optional<std::map<std::string, std::string>> environment = std::nullopt;
  // The child's current folder; none: this process's.
  std::optional<std::string> currentDirectory = std::nullopt;
  // Standard input is this process's, or with discardStandardInput empty ("/dev/null").
  bool discardStandardInput = false;
  TaskStream standardOutput = TaskStream::inherit;
  TaskStream standardError = TaskStream::inherit;
  // The child leads a new session of its own (setsid), detached from this process's terminal.
  bool newSession = false;
  // A descriptor of ours the child gets as its descriptor 3, its only one besides the standard streams.
  std::optional<int> passedDescriptor = std::nullopt;
};

enum class TaskTerminationReason { exit, uncaughtSignal };

// One child process (NSTask), started with posix_spawn from an argument vector, never through a
// shell. The child gets no descriptor of ours besides its three standard streams (and the one passed
// descriptor), and starts with default signal dispositions and an empty mask. Its end is watched through a process descriptor
// and only this child is ever reaped, so other children of the process (the managed runtime's,
// concurrent runs') are left alone. A task dropped before its child was reaped hands the child to
// a background reaper, so no zombie remains.
//
// Status queries and signals may come from any thread; the output is read by one thread at a time,
// or each stream by its own reader.
class Task {
 public:
  using Clock = std::chrono::steady_clock;

  // A piece of output as it is read: bytes, the stream's end, or a failed read (the stream is then
  // closed). `stream` is 1 for standard output, 2 for standard error.
  enum class Event { data, end, failed };
  using Receiver = std::function<void(int stream, Event event, std::span<const std::uint8_t> bytes)>;

  // Starts the child. Nothing starts on bad input (a NUL in the executable, an argument or the
  // environment, "=" in or an empty environment name, a missing or non-executable program, a
  // missing current folder) or when the system refuses; the error says why.
  static Result<std::unique_ptr<Task>> launch(const TaskConfiguration& configuration);

  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task();

  pid_t processIdentifier() const { return pid_; }

  // Until the child has ended; never blocks.
  bool isRunning() const;
  // Sends the signal while the child has not been reaped; false once it has, or when refused.
  bool signal(int number) const;
  bool terminate() const;
  // The exit status, or the number of the signal that ended the child; none until reaped. 0 when
  // the child was reaped by someone else, so its status is unknown.
  std::optional<int> terminationStatus() const;
  std::optional<TaskTerminationReason> terminationReason() const;

  // Reaps the child if it has ended; true once it has been reaped. Never blocks.
  bool reapIfExited();
  void waitUntilExit();

  // Reads the piped streams as data arrives, handing every piece to `received`, until the child
  // has ended (reaped: true) or `until` passes (false). A stream's end closes it.
  bool readOutput(const Receiver& received, std::optional<Clock::time_point> until = std::nullopt);
  // After the child's end: what the piped streams still hold, up to their ends, for at most
  // `grace` (a descendant may hold a stream open for ever); then closes them.
  void readRemainingOutput(const Receiver& received, Clock::duration grace);

  // Reads one piped stream (1 or 2) as data arrives, until its end or the child's: then what it
  // holds at that moment, without waiting for a descendant that keeps it open, and closes it. Each
  // stream may have a reader of its own, on its own thread, at the same time as the other's.
  void readStreamUntilExit(int stream, const Receiver& received);

 private:
  Task(pid_t pid, int pidfd, int output, int error) : pid_(pid), pidfd_(pidfd), streams_{output, error} {}
  // Polls the open streams (and the child while it runs) once; false when nothing was watched.
  bool pollOnce(const Receiver& received, int timeoutMilliseconds, bool watchChild);
  void closeStream(std::size_t index);

  const pid_t pid_;
  const int pidfd_;
  std::array<int, 2> streams_;
  mutable std::mutex mutex_;
  bool reaped_ = false;
  int status_ = 0;
  TaskTerminationReason reason_ = TaskTerminationReason::exit;
};

}  // namespace ns
