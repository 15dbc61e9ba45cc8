#include "Platform/Foundation/ChildProcess.h"

#include <signal.h>

#include "Platform/Foundation/Task.h"

namespace ns {
namespace {

// How long output is still read after the program ended, for a descendant that holds it open.
constexpr auto remainingOutputGrace = std::chrono::milliseconds(250);

std::unique_ptr<Task> launch(const std::vector<std::string>& arguments, TaskStream output) {
  if (arguments.empty()) return nullptr;
  auto task = Task::launch({.executable = arguments.front(),
                            .searchPath = true,
                            .arguments = {arguments.begin() + 1, arguments.end()},
                            .discardStandardInput = true,
                            .standardOutput = output,
                            .standardError = TaskStream::discard});
  return task ? std::move(*task) : nullptr;
}

}  // namespace

std::optional<ChildProcessResult> runChildProcess(const std::vector<std::string>& arguments,
                                                  std::chrono::milliseconds timeout) {
  const auto task = launch(arguments, TaskStream::pipe);
  if (!task) return std::nullopt;
  std::string output;
  const Task::Receiver collect = [&](int, Task::Event event, std::span<const std::uint8_t> bytes) {
    if (event == Task::Event::data) output.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  };
  if (!task->readOutput(collect, Task::Clock::now() + timeout)) {
    task->signal(SIGKILL);
    task->waitUntilExit();
    return std::nullopt;
  }
  task->readRemainingOutput(collect, remainingOutputGrace);
  if (task->terminationReason() != TaskTerminationReason::exit) return ChildProcessResult{-1, std::move(output)};
  return ChildProcessResult{*task->terminationStatus(), std::move(output)};
}

bool launchChildProcess(const std::vector<std::string>& arguments) {
  // The task reaps the program in the background once dropped, so a long-running one blocks nobody.
  return launch(arguments, TaskStream::discard) != nullptr;
}

}  // namespace ns
