/*
 * Reaches both runners from C by class name, through the helpers of c_script_runner.h, and looks
 * up further classes and a protocol by name too. Error texts come back as C strings that are
 * copied and freed at once. The asynchronous test turns the main run loop itself, since the script
 * runs on that thread.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "CorvixNativeUI/Networking/JavaScriptRunner/testdata/c_script_runner.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/ProcessInfo.h"
#include "testsupport/WebEngineTesting.h"

namespace {

using namespace std::chrono_literals;

// Takes ownership of the text and nulls the caller's pointer, so it can't be freed twice. A null
// text reads as "(none)".
std::string taken(char*& text) {
  std::string copy = text ? text : "(none)";
  std::free(text);
  text = nullptr;
  return copy;
}

TEST(VXWebViewJavaScriptRunnerFromCTests, BothRunnersAreReachedByNameAndASynchronousRunOnTheMainThreadFails) {
  for (const char* runner : {"VXWebViewJavaScriptRunner", "VXWebViewOutOfProcessJavaScriptRunner"}) {
    char* error = nullptr;
    ASSERT_EQ(c_script_runner_synchronous_run(runner, &error), 0) << runner;
    EXPECT_EQ(taken(error), "VXJavaScriptRunner.synchronousRun may only be called from a background thread.") << runner;
  }
  for (const char* name : {"VXJavaScriptRunnerErrors", "VXWebViewJavaScriptRunner.VXJavaScriptWebView", "NSXPCConnection",
                           "NSXPCInterface", "NSXPCListener"}) {
    vx_value* cls = vx_class(name);
    EXPECT_EQ(vx_kind_of(cls), VX_CLASS) << name;
    vx_release(cls);
  }
  EXPECT_TRUE(vx_protocol_exists("NSXPCListenerDelegate"));
}

TEST(VXWebViewJavaScriptRunnerFromCTests, AnAsynchronousRunDeliversItsError) {
  CORVIX_REQUIRE_WEB_ENGINE();
  auto& info = ns::ProcessInfo::processInfo();
  const auto old = info.operatingSystemVersion();
  info.setOperatingSystemVersion({14, 0, 0});
  int delivered = 0;
  char* error = nullptr;
  // The completion writes to delivered and error after this call has returned, so both must stay
  // in scope until the wait below ends.
  ASSERT_EQ(c_script_runner_start("VXWebViewJavaScriptRunner", "throw new Error('from C')", &delivered, &error), 0);
  EXPECT_TRUE(ns::RunLoop::main().runUntil([&] { return delivered != 0; }, 30s));
  info.setOperatingSystemVersion(old);
  EXPECT_NE(taken(error).find("JavaScript exception"), std::string::npos);
}

}  // namespace
