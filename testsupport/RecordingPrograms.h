#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "testsupport/ScopedEnvironmentVariable.h"

// Fake programs first on "PATH" for one scope. Each call writes the program's tag, its arguments
// one a line, then "END" into one FIFO, so a test waits for exactly that event instead of polling
// files. Header-only, so the platform's tests can use it too.
class RecordingPrograms {
 public:
  explicit RecordingPrograms(std::filesystem::path folder) : folder_(std::move(folder)) {
    std::filesystem::create_directories(folder_ / "bin");
    ::mkfifo((folder_ / "calls").c_str(), 0600);
    // Read and write ends in one: the FIFO never reports a hang-up between two callers.
    calls_ = ::open((folder_ / "calls").c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    path_.emplace("PATH", ((folder_ / "bin").string() + ":" + std::getenv("PATH")).c_str());
  }
  ~RecordingPrograms() {
    if (calls_ >= 0) ::close(calls_);
  }
  RecordingPrograms(const RecordingPrograms&) = delete;
  RecordingPrograms& operator=(const RecordingPrograms&) = delete;

  bool ready() const { return calls_ >= 0; }
  std::filesystem::path program(const std::string& name) const { return folder_ / "bin" / name; }

  void add(const std::string& name, const std::string& tag) {
    const auto file = program(name);
    std::ofstream(file) << "#!/bin/sh\n{ echo " << tag << "; printf '%s\\n' \"$@\"; echo END; } > \""
                        << (folder_ / "calls").string() << "\"\n";
    ::chmod(file.c_str(), 0755);
  }

  // The next call's lines (tag first), or nothing when none arrives in time.
  std::optional<std::string> nextCall(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (pending_.find("END\n") == std::string::npos) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd ready{calls_, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
      char buffer[4096];
      const ssize_t count = ::read(calls_, buffer, sizeof buffer);
      if (count > 0) pending_.append(buffer, static_cast<std::size_t>(count));
    }
    const auto end = pending_.find("END\n");
    std::string call = pending_.substr(0, end);
    pending_.erase(0, end + 4);
    return call;
  }

 private:
  std::filesystem::path folder_;
  int calls_ = -1;
  std::string pending_;
  std::optional<ScopedEnvironmentVariable> path_;
};
