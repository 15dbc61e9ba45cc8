/*
 * Drives one run from plain C, using only the bridge's values and messages. It builds a URL and a
 * configuration, starts a shell script with a block that records the process identifier, and then
 * reads the result's fields back with a check on the kind of most of them. The values it obtains
 * are released by hand, either in send1 or in the list at the end.
 */
#include "c_synchronous_run.h"

#include <stdio.h>
#include <string.h>

#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/ScenarioCheck.h"

/* The context is the address of a long long in the caller's frame, so the block may be called only
   while that frame lives. */
static vx_value *record_identifier(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  (void)selector;
  /* With any other argument count the identifier stays 0, which the later check reports. */
  if (nargs == 1) *(long long *)context = (long long)vx_int_value(args[0]);
  return NULL;
}

/* Takes over the argument and releases it after the send, so a fresh value can be passed in place.
   The receiver stays the caller's, and the result must be released by the caller. */
static vx_value *send1(vx_value *receiver, const char *selector, vx_value *argument) {
  vx_value *result = vx_send(receiver, selector, &argument, 1, NULL);
  vx_release(argument);
  return result;
}

int c_synchronous_run(char *failure, size_t failure_size) {
  vx_value *url_class = vx_class("NSURL");
  vx_value *url = send1(url_class, "fileURLWithPath:", vx_string("/bin/sh"));
  vx_value *configuration_class = vx_class("VXSynchronousProcessConfiguration");
  vx_value *configuration = vx_send(configuration_class, "initWithExecutableURL:", &url, 1, NULL);
  CHECK(strcmp(vx_class_name(configuration), "VXSynchronousProcessConfiguration") == 0, "no configuration");

  /* The two strings are still released at the end; only the array made from them is given up to
     send1. */
  vx_value *words[] = {vx_string("-c"), vx_string("printf 'from C'; printf oops >&2; exit 2")};
  vx_release(send1(configuration, "setArguments:", vx_array(words, 2)));
  vx_release(send1(configuration, "setTimeout:", vx_double(10)));

  long long identifier = 0;
  vx_value *process_class = vx_class("VXSynchronousProcess");
  vx_value *run_args[] = {configuration, vx_block(record_identifier, &identifier)};
  vx_value *result =
      vx_send(process_class, "startedProcessWithConfiguration:didStartWithProcessIdentifier:", run_args, 2, NULL);
  CHECK(strcmp(vx_class_name(result), "VXSynchronousProcessResult") == 0, "no result");
  CHECK(identifier > 0, "the identifier block was not called");

  vx_value *start_error = vx_send(result, "startError", NULL, 0, NULL);
  vx_value *exit_code = vx_send(result, "exitCode", NULL, 0, NULL);
  vx_value *timed_out = vx_send(result, "didRunIntoTimeout", NULL, 0, NULL);
  vx_value *output = vx_send(result, "standardOutString", NULL, 0, NULL);
  vx_value *errors = vx_send(result, "standardError", NULL, 0, NULL);
  CHECK(vx_kind_of(start_error) == VX_NIL, "a start error came back");
  CHECK(vx_kind_of(exit_code) == VX_INT && vx_int_value(exit_code) == 2, "wrong exit code");
  CHECK(vx_kind_of(timed_out) == VX_BOOL && vx_bool_value(timed_out) == 0, "wrong time-out flag");
  /* The null check comes first because strcmp must not be given a null pointer. */
  CHECK(vx_string_value(output) != NULL && strcmp(vx_string_value(output), "from C") == 0, "wrong output");
  CHECK(vx_kind_of(errors) == VX_DATA, "standard error is not data");

  /* The configuration is also run_args[0] but is listed once, as a second entry would release it
     twice. */
  vx_value *owned[] = {url_class, url, configuration_class, configuration, words[0], words[1], process_class,
                       run_args[1], result, start_error, exit_code, timed_out, output, errors};
  for (size_t i = 0; i < sizeof owned / sizeof owned[0]; ++i) vx_release(owned[i]);
  return 0;
}
