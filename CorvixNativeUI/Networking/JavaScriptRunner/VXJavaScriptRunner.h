#pragma once

#include <functional>
#include <optional>
#include <string>

#include "Platform/Dispatch/Queue.h"
#include "Platform/ObjC/Error.h"
#include "Platform/ObjC/Protocol.h"

// Takes the script's value as text (nil when it gave none or failed) and an error (nil on success).
using VXJavaScriptRunnerCompletion = std::function<void(std::optional<std::string> result, ns::ErrorRef error)>;

// run: starts the run and returns; the completion is called once, on the queue when one is given,
// else on the thread that finishes the run. synchronousRunScript: waits for the run on a
// background thread, up to the time-out. The class selector "isSupported" answers whether this
// system can run scripts at all.
#define VX_JAVASCRIPT_RUNNER_PROTOCOL(X, C)                                                                       \
  X(C, void, run, "runScript:completionQueue:completion:", , const std::string&, const dispatch::QueueRef&,       \
    VXJavaScriptRunnerCompletion)                                                                                 \
  X(C, std::optional<std::string>, synchronousRunScript, "synchronousRunScript:timeout:error:", , const std::string&, \
    double, ns::ErrorRef&)

// Has a script run in a headless web view and hands back its value as text.
class VXJavaScriptRunner {
 public:
  using Completion = VXJavaScriptRunnerCompletion;
  // Longest wait of a synchronous run; a longer time-out is cut to it.
  static constexpr double maximumSynchronousTimeout = 7 * 24 * 3600;

  virtual ~VXJavaScriptRunner() = default;
  OBJC_PROTOCOL_MEMBERS(VX_JAVASCRIPT_RUNNER_PROTOCOL)

  // The synchronous run every adopter offers: sends "runScript:completionQueue:completion:" to
  // the runner through the runtime and waits for its completion until the time-out (NaN or
  // negative counts as 0). Refused on the main thread; past the deadline timeoutError, whatever
  // the run delivers later. A run without a value gives "".
  static ns::Result<std::string> synchronousRun(const objc::Value& runner, const std::string& script, double timeout);
  // The selector form of the same: nil and the error on failure.
  static std::optional<std::string> synchronousRun(const objc::Value& runner, const std::string& script, double timeout,
                                                   ns::ErrorRef& error);
  // Scripts run from macOS 11 on.
  static bool isSupported();
};

OBJC_FOREIGN_ADAPTER(VXJavaScriptRunner, VX_JAVASCRIPT_RUNNER_PROTOCOL)
