/*
 * Turns an asynchronous script run into a blocking one for runners that answer the completion
 * selector. The caller enters a dispatch group, sends the run and waits until a deadline; the
 * completion fills the shared slots and leaves the group. Whoever takes the slots first under the
 * mutex decides the outcome.
 */
#include "CorvixNativeUI/Networking/JavaScriptRunner/VXJavaScriptRunner.h"

#include <chrono>
#include <cmath>
#include <mutex>

#include "CorvixNativeUI/Networking/JavaScriptRunner/VXJavaScriptRunnerErrors.h"
#include "Platform/Dispatch/Group.h"
#include "Platform/Dispatch/Thread.h"
#include "Platform/Foundation/ProcessInfo.h"

OBJC_PROTOCOL(VXJavaScriptRunner, VX_JAVASCRIPT_RUNNER_PROTOCOL, objc::ForeignAnswers, .initializers = {"isSupported"});

namespace {

// What the waiting caller and a completion share; a completion after the deadline finds the
// slots taken and leaves them alone.
struct Slots {
  std::mutex mutex;
  bool taken = false;
  std::optional<std::string> result;
  ns::ErrorRef error;
};

}  // namespace

ns::Result<std::string> VXJavaScriptRunner::synchronousRun(const objc::Value& runner, const std::string& script, double timeout) {
  // Blocking the main thread would stall a runner that does its work there.
  if (ns::Thread::isMainThread()) return ns::failure(VXJavaScriptRunnerErrors::synchronousRunCalledOnMainThreadError());
  // Written as a negation so that NaN, which fails every comparison, becomes 0 too.
  if (!(timeout > 0)) timeout = 0;
  // The cap also keeps the conversion to clock ticks in range: infinity becomes 604800 s.
  timeout = std::min(timeout, maximumSynchronousTimeout);
  auto slots = std::make_shared<Slots>();
  auto group = dispatch::Group::make();
  group->enter();
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(timeout));
  Completion completion = [slots, group](std::optional<std::string> result, ns::ErrorRef error) {
    {
      std::lock_guard lock(slots->mutex);
      if (slots->taken) return;
      slots->taken = true;
      slots->result = std::move(result);
      slots->error = std::move(error);
    }
    // Leaves after the lock is released, so the woken caller need not wait for the mutex.
    group->leave();
  };
  objc::send(runner, "runScript:completionQueue:completion:", script, dispatch::QueueRef(), std::move(completion));
  const bool completed = group->wait(deadline);
  std::lock_guard lock(slots->mutex);
  // A result that slipped in between the end of the wait and the lock is dropped too; the time-out
  // stands.
  if (!completed) {
    slots->taken = true;
    return ns::failure(VXJavaScriptRunnerErrors::timeoutError());
  }
  if (slots->error) return ns::failure(slots->error);
  return slots->result.value_or("");
}

std::optional<std::string> VXJavaScriptRunner::synchronousRun(const objc::Value& runner, const std::string& script, double timeout,
                                                              ns::ErrorRef& error) {
  auto result = synchronousRun(runner, script, timeout);
  if (!result) {
    error = result.error();
    return std::nullopt;
  }
  return std::move(*result);
}

bool VXJavaScriptRunner::isSupported() { return ns::ProcessInfo::processInfo().isOperatingSystemAtLeastVersion({11, 0, 0}); }
