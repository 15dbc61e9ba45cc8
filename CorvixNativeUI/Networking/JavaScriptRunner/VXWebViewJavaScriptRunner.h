#pragma once

#include <atomic>

#include "CorvixNativeUI/Networking/JavaScriptRunner/VXJavaScriptRunner.h"
#include "Platform/ObjC/Object.h"

// Runs each script in a web view of its own on the main thread, as the body of an async function
// in the default client world, and hands back its value as text. A run keeps neither the runner
// alive nor is ended by its release. A run that is still busy after the script time limit has its
// web process ended and delivers timeoutError.
class VXWebViewJavaScriptRunner final : public objc::Object, public VXJavaScriptRunner {
 public:
  // The user-defaults key of the script time limit, in seconds (time spent in panels not counted).
  static constexpr const char* scriptTimeLimitKey = "VXJavaScriptRunnerScriptTimeLimit";
  static constexpr double defaultScriptTimeLimit = 10;

  VXWebViewJavaScriptRunner() = default;
  static objc::Ref<VXWebViewJavaScriptRunner> make() { return std::make_shared<VXWebViewJavaScriptRunner>(); }
  OBJC_OBJECT

  static bool isSupported() { return VXJavaScriptRunner::isSupported(); }
  static double scriptTimeLimit();
  // A limit for this process alone, over the user default (none: the user default again).
  static void setScriptTimeLimit(std::optional<double> seconds);

  bool needsAppActivationToPresentUI() const { return needsAppActivationToPresentUI_.load(); }
  void setNeedsAppActivationToPresentUI(bool needs) { needsAppActivationToPresentUI_.store(needs); }

  void run(const std::string& script, const dispatch::QueueRef& completionQueue, Completion completion) override;
  std::optional<std::string> synchronousRunScript(const std::string& script, double timeout, ns::ErrorRef& error) override {
    return VXJavaScriptRunner::synchronousRun(self(), script, timeout, error);
  }
  ns::Result<std::string> synchronousRun(const std::string& script, double timeout) {
    return VXJavaScriptRunner::synchronousRun(self(), script, timeout);
  }

 private:
  std::atomic<bool> needsAppActivationToPresentUI_{false};
};
