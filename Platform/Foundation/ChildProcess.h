#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace ns {

// Runs a program found along "PATH" with exactly these arguments (never through a shell), its input
// empty and its errors dropped, and collects its output. Nothing when it cannot be started; a
// program still running after the time-out is killed and counts as failed.
struct ChildProcessResult {
  int exitStatus;
  std::string standardOutput;
};
std::optional<ChildProcessResult> runChildProcess(const std::vector<std::string>& arguments,
                                                  std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Starts a program the same way without waiting for it; false when it cannot be started.
bool launchChildProcess(const std::vector<std::string>& arguments);

}  // namespace ns
