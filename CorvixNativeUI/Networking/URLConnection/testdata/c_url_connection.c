/*
 * Runs one download through the bridge's C calls. A foreign delegate routes its messages to a
 * single callback, which stores the outcome in a recorder on the scenario's stack, and the
 * scenario polls the recorder's flag until the report arrives or ten seconds pass. The flag is the
 * only atomic field: the callback sets it after the plain fields, and the scenario reads those
 * only once the flag is seen.
 */
#include "c_url_connection.h"

#include <sched.h>
#include <stdatomic.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/ScenarioCheck.h"

struct recorder {
  atomic_int finished;
  long long length;
  int had_error;
  int cancelled;
};

static vx_value *answer(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  struct recorder *r = context;
  if (strcmp(selector, "urlConnection:didFinishWithData:error:wasCanceled:") == 0 && nargs == 4) {
    /* Stays -1 when the argument is not data, a length that no expected body has, not even an
       empty one. */
    r->length = -1;
    if (vx_kind_of(args[1]) == VX_DATA) {
      vx_value *length = vx_send(args[1], "length", NULL, 0, NULL);
      r->length = (long long)vx_uint_value(length);
      vx_release(length);
    }
    r->had_error = vx_kind_of(args[2]) != VX_NIL;
    r->cancelled = vx_bool_value(args[3]);
    /* Must come last: this store publishes the plain fields written above to the polling thread. */
    atomic_store(&r->finished, 1);
  }
  if (strcmp(selector, "urlConnection:validateServerTrust:") == 0) return vx_int(0);
  return NULL;
}

/* Seconds on the monotonic clock, so setting the system time does not move the deadline. */
static double now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

int c_url_connection(const char *url, const char *expected_body, char *failure, size_t failure_size) {
  struct recorder recorder = {0};
  const char *protocols[] = {"VXURLConnectionDelegate"};
  vx_value *delegate = vx_foreign_object(protocols, 1, answer, &recorder);
  vx_value *url_class = vx_class("NSURL");
  vx_value *text = vx_string(url);
  vx_value *address = vx_send(url_class, "URLWithString:", &text, 1, NULL);
  vx_value *connection_class = vx_class("VXURLConnection");
  vx_value *connection = vx_send(connection_class, "initWithURL:", &address, 1, NULL);
  CHECK(vx_kind_of(connection) == VX_OBJECT, "no connection");
  vx_value *nothing = vx_nil();
  vx_value *no_connection = vx_send(connection_class, "initWithURL:", &nothing, 1, NULL);
  CHECK(vx_kind_of(no_connection) == VX_NIL, "a nil URL gave a connection");
  vx_release(vx_send(connection, "setDelegate:", &delegate, 1, NULL));
  vx_release(vx_send(connection, "download", NULL, 0, NULL));
  const double deadline = now() + 10;
  while (!atomic_load(&recorder.finished) && now() < deadline) sched_yield();
  CHECK(atomic_load(&recorder.finished), "no report");
  CHECK(!recorder.had_error && !recorder.cancelled, "the download failed");
  CHECK(recorder.length == (long long)strlen(expected_body), "the body has %lld bytes", recorder.length);

  vx_value *owned[] = {delegate, url_class, text, address, connection_class, connection, nothing, no_connection};
  for (size_t i = 0; i < sizeof owned / sizeof owned[0]; ++i) vx_release(owned[i]);
  return 0;
}
