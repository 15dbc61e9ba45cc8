/*
 * Drives a process purely through the C interface, with selectors and handles, and with a delegate
 * written in C. The test lets /bin/echo run to its end, checks the output and the error of a late
 * stop, then releases the delegate object to show that the process does not keep it alive.
 */
#include <gtest/gtest.h>

#include <string>

#include "CorvixNativeUI/Files/Process/Asynchronous/testdata/c_process_delegate.h"
#include "testsupport/Waiting.h"

namespace {

// A null argument means that none is passed, so this helper cannot send nil as an argument.
vx_value* send(vx_value* receiver, const char* selector, vx_value* argument = nullptr, vx_value** error = nullptr) {
  return vx_send(receiver, selector, argument ? &argument : nullptr, argument ? 1 : 0, error);
}

TEST(VXProcessFromCTests, AProcessReportsToADelegateWrittenInC) {
  c_process_delegate* delegate = c_process_delegate_create();
  vx_value* urlClass = vx_class("NSURL");
  vx_value* path = vx_string("/bin/echo");
  vx_value* url = send(urlClass, "fileURLWithPath:", path);
  vx_value* configurationClass = vx_class("VXProcessConfiguration");
  vx_value* configuration = send(configurationClass, "initWithExecutableURL:", url);
  vx_value* word = vx_string("from C");
  vx_value* arguments = vx_array(&word, 1);
  // Even a setter's answer comes back as a handle, which is released at once.
  vx_release(send(configuration, "setArguments:", arguments));
  vx_value* processClass = vx_class("VXProcess");
  vx_value* process = send(processClass, "initWithConfiguration:", configuration);
  vx_release(send(process, "setDelegate:", c_process_delegate_object(delegate)));

  vx_value* error = nullptr;
  vx_value* started = send(process, "startWithError:", nullptr, &error);
  ASSERT_TRUE(vx_bool_value(started));
  char output[64] = "";
  // The count of exits becomes 1 with processDidExit:, which follows all output, so the text
  // copied in the same call is complete.
  ASSERT_TRUE(waitUntil([&] { return c_process_delegate_received(delegate, output, sizeof output) == 1; }));
  EXPECT_STREQ(output, "from C\n");

  vx_value* stopped = send(process, "stopWithError:", nullptr, &error);
  EXPECT_FALSE(vx_bool_value(stopped));
  vx_value* notRunning = send(processClass, "processNotRunningError");
  // Compares identity, not text: the failure must be the shared error object itself.
  EXPECT_TRUE(vx_identical(error, notRunning));

  vx_value* held = send(process, "delegate");
  EXPECT_TRUE(vx_identical(held, c_process_delegate_object(delegate)));
  // This handle is a reference of its own; kept any longer, it would hold the delegate object
  // alive and the nil check below would fail.
  vx_release(held);
  c_process_delegate_release_object(delegate);
  vx_value* gone = send(process, "delegate");
  EXPECT_EQ(vx_kind_of(gone), VX_NIL);  // held weakly

  for (vx_value* handle : {urlClass, path, url, configurationClass, configuration, word, arguments, processClass, process, started, stopped,
                           error, notRunning, gone})
    vx_release(handle);
  c_process_delegate_destroy(delegate);
}

}  // namespace
