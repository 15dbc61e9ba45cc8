#pragma once

#include "CorvixNativeUI/Networking/JavaScriptRunner/VXJavaScriptRunner.h"
#include "Platform/ObjC/Object.h"

// Runs each script in the ScriptHost service, over a connection (and a service process) of its
// own that is invalidated once the run has delivered. Exactly one outcome per run, whichever of
// the reply and the connection's error comes first.
class VXWebViewOutOfProcessJavaScriptRunner final : public objc::Object, public VXJavaScriptRunner {
 public:
  static constexpr const char* serviceName = "com.hollowvine.ScriptHost";

  VXWebViewOutOfProcessJavaScriptRunner() = default;
  static objc::Ref<VXWebViewOutOfProcessJavaScriptRunner> make() {
    return std::make_shared<VXWebViewOutOfProcessJavaScriptRunner>();
  }
  OBJC_OBJECT

  static bool isSupported() { return VXJavaScriptRunner::isSupported(); }

  void run(const std::string& script, const dispatch::QueueRef& completionQueue, Completion completion) override;
  std::optional<std::string> synchronousRunScript(const std::string& script, double timeout, ns::ErrorRef& error) override {
    return VXJavaScriptRunner::synchronousRun(self(), script, timeout, error);
  }
  ns::Result<std::string> synchronousRun(const std::string& script, double timeout) {
    return VXJavaScriptRunner::synchronousRun(self(), script, timeout);
  }
};
