/*
 * Drives a task through the C bridge alone: a foreign object built from a callback serves as
 * delegate, /bin/echo as the tool. The test waits for the exit report, checks output and status,
 * then points the same task at a missing file.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <string>

#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/Waiting.h"

namespace {

// Written on the task's threads while the test polls, hence the mutex.
struct Reports {
  std::mutex mutex;
  std::string output;
  int exits = 0;
};

// One callback answers for the whole protocol and picks by selector; taskDidNotReceiveData:
// matches neither branch and is ignored.
vx_value* answer(void* context, const char* selector, vx_value* const* args, size_t nargs) {
  auto* reports = static_cast<Reports*>(context);
  std::lock_guard lock(reports->mutex);
  // The receiver is not counted: the two arguments are the task and the data, so the bytes are in
  // args[1].
  if (std::string(selector) == "task:didReceiveData:" && nargs == 2) {
    size_t length = 0;
    const auto* bytes = static_cast<const char*>(vx_data_bytes(args[1], &length));
    reports->output.append(bytes, length);
  } else if (std::string(selector) == "taskDidExit:") {
    ++reports->exits;
  }
  return nullptr;
}

TEST(HVNativeTaskFromCTests, ATaskReportsToADelegateWrittenInC) {
  Reports reports;
  const char* protocols[] = {"HVNativeTaskDelegate"};
  vx_value* delegate = vx_foreign_object(protocols, 1, answer, &reports);

  vx_value* taskClass = vx_class("HVNativeTask");
  vx_value* filename = vx_string("/bin/echo");
  vx_value* word = vx_string("from C");
  vx_value* arguments = vx_array(&word, 1);
  vx_value* none = vx_nil();
  vx_value* no = vx_bool(0);
  vx_value* args[] = {filename, arguments, none, none, no};
  vx_value* task = vx_send(taskClass, "taskWithFilename:arguments:workingDirectory:environmentVariables:unbufferedIO:",
                           args, 5, nullptr);
  ASSERT_STREQ(vx_class_name(task), "HVNativeTask");
  vx_release(vx_send(task, "setDelegate:", &delegate, 1, nullptr));
  vx_value* started = vx_send(task, "start", nullptr, 0, nullptr);
  EXPECT_NE(vx_kind_of(started), VX_EXCEPTION);
  ASSERT_TRUE(waitUntil([&] {
    std::lock_guard lock(reports.mutex);
    return reports.exits == 1;
  }));
  // The exit comes after both streams are done, so the output is complete by now.
  EXPECT_EQ(reports.output, "from C\n");
  vx_value* code = vx_send(task, "exitCode", nullptr, 0, nullptr);
  EXPECT_EQ(vx_int_value(code), 0);

  // A file that is not there raises, and the exception comes back as a value.
  vx_value* missing = vx_string("/nonexistent/tool");
  vx_release(vx_send(task, "setFilename:", &missing, 1, nullptr));
  vx_value* failed = vx_send(task, "start", nullptr, 0, nullptr);
  EXPECT_EQ(vx_kind_of(failed), VX_EXCEPTION);

  // Results are handles too, even that of a void method or an exception, and are released like the
  // rest.
  for (vx_value* handle : {delegate, taskClass, filename, word, arguments, none, no, task, started, code, missing, failed})
    vx_release(handle);
}

}  // namespace
