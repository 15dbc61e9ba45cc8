/*
 * Brings the script service up and then runs the main loop for good. The delegate is set before
 * the listener starts, so it is in place for the first connection.
 */
#include "Apps/ScriptHost/ScriptHostMain.h"

#include <chrono>
#include <cstdio>

#include "Apps/ScriptHost/VXJavaScriptRunnerService.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/WebKit/WebEngine.h"

int scriptHostMain() {
  // Static, so the delegate lives as long as the process.
  static const auto service = VXJavaScriptRunnerService::make();
  const auto& listener = ns::XPCListener::serviceListener();
  listener->setDelegate(service);
  if (auto started = listener->start(); !started) {
    std::fprintf(stderr, "ScriptHost: %s\n", started.error()->localizedDescription().c_str());
    return 1;
  }
  if (auto engine = ns::WebEngine::start(); !engine) {
    std::fprintf(stderr, "ScriptHost: %s\n", engine.error()->localizedDescription().c_str());
    return 1;
  }
  // The service ends with its connection; the loop serves it until then.
  while (true) ns::RunLoop::main().runUntil([] { return false; }, std::chrono::hours(1));
}
