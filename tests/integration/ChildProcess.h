// Runs a program as a separate process and collects what it wrote, for whole-process tests.
#pragma once

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include <sys/types.h>

namespace integration {

// An environment to start a child with, starting from this process's own.
class Environment {
 public:
  Environment();
  Environment& set(const std::string& name, const std::string& value);
  Environment& unset(const std::string& name);
  std::vector<std::string> entries() const;

 private:
  std::map<std::string, std::string> variables_;
};

struct ProcessResult {
  int exitStatus = -1;  // -1 when the child did not exit normally
  int signal = 0;       // the signal that ended it, if any
  bool timedOut = false;
  std::string out;
  std::string err;
};

// Starts argv[0] (a path) with the arguments and environment, waits for it to end and returns its
// status and output. A child still running at the time-out is killed.
ProcessResult runProcess(const std::vector<std::string>& argv, const Environment& environment = Environment(),
                         std::chrono::milliseconds timeout = std::chrono::seconds(60));

// A child started with its output on pipes and watched without blocking, so that the test can
// serve it (run the main loop) meanwhile. A child still running when this goes is killed.
class RunningProcess {
 public:
  explicit RunningProcess(const std::vector<std::string>& argv, const Environment& environment = Environment());
  ~RunningProcess();
  RunningProcess(const RunningProcess&) = delete;
  RunningProcess& operator=(const RunningProcess&) = delete;

  int pid() const { return pid_; }
  // Takes in what the streams hold; true once the child has ended and been reaped.
  bool poll();
  // Blocks until the child has ended (true) or the time-out passed, without serving anything.
  bool waitForEnd(std::chrono::milliseconds timeout);
  const ProcessResult& result() const { return result_; }

 private:
  void readStreams();

  int pid_ = -1;
  int pidfd_ = -1;
  int out_ = -1;
  int err_ = -1;
  bool reaped_ = false;
  ProcessResult result_;
};

}  // namespace integration
