/*
 * Turns a configuration into a task, launches it and collects its output on the calling thread
 * until the child ends. Errors found before or at launch become a result with a start error. After
 * launch, one receiver gathers both streams through each reading step: up to the deadline, through
 * the grace after a termination request, after a kill, and for output still left in the pipes. The
 * result is built last, from whatever those steps gathered.
 */
#include "CorvixNativeUI/Files/Process/Synchronous/VXSynchronousProcess.h"

#include <signal.h>

#include <chrono>
#include <cmath>

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "Platform/Foundation/ProcessInfo.h"
#include "Platform/Foundation/Task.h"
#include "Platform/ObjC/Registration.h"

VX_CLASS(VXSynchronousProcess,
         .instanceMethods = {objc::unavailableInit()},
         .classMethods = {
              {"startedProcessWithConfiguration:",
               [](const objc::Ref<VXSynchronousProcessConfiguration>& configuration) {
                 // The default for the start callback is lost when a function is taken by its
                 // address, so the selector with one argument needs this wrapper.
                 return VXSynchronousProcess::startedProcess(configuration);
               }},
              {"startedProcessWithConfiguration:didStartWithProcessIdentifier:", &VXSynchronousProcess::startedProcess},
          });

namespace {

using Clock = ns::Task::Clock;

// How long a child may take to end after the termination request before it is killed.
constexpr auto terminationGrace = std::chrono::seconds(1);
// How long output is still read after the child ended, for a descendant that holds the pipes open.
constexpr auto remainingOutputGrace = std::chrono::milliseconds(250);
// Longer limits than this (about thirty years) are no limit.
constexpr double longestTimeout = 1e9;

std::optional<Clock::time_point> deadlineAfter(double timeout) {
  // Written as a negation so that NaN also means no limit, like 0 and negative values. The upper
  // bound keeps the conversion in range: on a clock counting nanoseconds, 1e9 seconds are 1e18,
  // still within 64 bits.
  if (!(timeout > 0) || timeout >= longestTimeout) return std::nullopt;
  return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeout));
}

// What one captured stream collected; nothing when it was not captured or a read failed.
struct Collected {
  bool captured;
  std::vector<std::uint8_t> bytes = {};
  bool failed = false;
  // Moves the bytes out, so it may be called once per stream. A captured stream that stayed silent
  // gives empty data, which differs from the nothing of a stream that was not captured.
  std::optional<ns::Data> data() { return captured && !failed ? std::optional(ns::Data(std::move(bytes))) : std::nullopt; }
};

ns::Result<ns::TaskConfiguration> taskConfiguration(const VXSynchronousProcessConfiguration& configuration) {
  const auto& executable = configuration.executableURL();
  if (!executable || !executable->isFileURL()) return ns::failure(vx_errorWithDescription("The executable URL is not a file URL."));
  // Missing arguments mean none, but a missing environment means this process's own; an
  // environment given as empty is passed on empty. A stream that is not captured goes wherever
  // this process's stream goes.
  ns::TaskConfiguration task{
      .executable = executable->path(),
      .arguments = configuration.arguments().value_or(std::vector<std::string>{}),
      .environment = configuration.environmentVariables() ? *configuration.environmentVariables()
                                                          : ns::ProcessInfo::processInfo().environment(),
      .standardOutput = configuration.captureStandardOut() ? ns::TaskStream::pipe : ns::TaskStream::inherit,
      .standardError = configuration.captureStandardError() ? ns::TaskStream::pipe : ns::TaskStream::inherit,
  };
  if (const auto& folder = configuration.workingDirectoryURL()) {
    if (!folder->isFileURL()) return ns::failure(vx_errorWithDescription("The working directory URL is not a file URL."));
    task.currentDirectory = folder->path();
  }
  return task;
}

}  // namespace

objc::Ref<VXSynchronousProcessResult> VXSynchronousProcess::startedProcess(
    const objc::Ref<VXSynchronousProcessConfiguration>& configuration, const DidStart& didStart) {
  if (!configuration) return VXSynchronousProcessResult::withStartError(vx_errorWithDescription("No configuration was given."));
  return VXSynchronousProcess(configuration).run(didStart);
}

objc::Ref<VXSynchronousProcessResult> VXSynchronousProcess::run(const DidStart& didStart) const {
  const auto configuration = taskConfiguration(*configuration_);
  if (!configuration) return VXSynchronousProcessResult::withStartError(configuration.error());
  auto launched = ns::Task::launch(*configuration);
  if (!launched) return VXSynchronousProcessResult::withStartError(launched.error());
  ns::Task& task = **launched;
  if (didStart) didStart(task.processIdentifier());

  std::array<Collected, 2> streams{Collected{configuration_->captureStandardOut()},
                                   Collected{configuration_->captureStandardError()}};
  const ns::Task::Receiver collect = [&](int stream, ns::Task::Event event, std::span<const std::uint8_t> bytes) {
    // Streams arrive under their descriptor numbers, 1 for output and 2 for errors, and so land in
    // slots 0 and 1.
    auto& collected = streams[static_cast<std::size_t>(stream - 1)];
    // One failed read discards the whole stream in the result, including bytes already gathered,
    // so that partial output is not taken for complete.
    if (event == ns::Task::Event::failed) collected.failed = true;
    collected.bytes.insert(collected.bytes.end(), bytes.begin(), bytes.end());
  };

  bool didRunIntoTimeout = false;
  // With a timeout of 5 seconds, the termination request goes out at 5 and the kill at about 6 if
  // the child is still there. The flag stays set even when the child then ends in good order.
  if (!task.readOutput(collect, deadlineAfter(configuration_->timeout()))) {
    didRunIntoTimeout = true;
    task.terminate();
    if (!task.readOutput(collect, Clock::now() + terminationGrace)) {
      task.signal(SIGKILL);
      // No deadline is needed any more, since a process cannot catch or ignore SIGKILL.
      task.readOutput(collect);
    }
  }
  // A descendant may have inherited the pipes and keep them open after the child's end, so waiting
  // for them to close could last as long as it lives.
  task.readRemainingOutput(collect, remainingOutputGrace);
  // A run that timed out still returns its status and the output gathered up to then.
  return VXSynchronousProcessResult::make(nullptr, task.terminationStatus().value_or(0), didRunIntoTimeout,
                                          streams[0].data(), streams[1].data());
}
