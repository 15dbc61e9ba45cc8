/*
 * Runs the port check twice with a completion block written in C, first with an empty host and
 * then against a listening port, and finally makes and stops a port monitor. The block may answer
 * on another thread, so its results go into a struct guarded by a mutex, and the scenario waits on
 * a condition for the second answer. The answer count runs on across both checks.
 */
#include "port_check_scenario.h"

#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/ScenarioCheck.h"

/* The mutex guards the three ints, and the condition is signalled whenever they change. The last
   two describe the latest answer only. */
struct answers {
  pthread_mutex_t mutex;
  pthread_cond_t changed;
  int count;
  int reachable;
  int had_error;
};

/* The completion handler: (BOOL reachable, NSError *error). */
static vx_value *answered(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  struct answers *a = context;
  (void)selector;
  pthread_mutex_lock(&a->mutex);
  a->count += 1;
  /* The arguments are read only if both arrived; any other number is recorded as unreachable and
     without an error. */
  a->reachable = nargs == 2 && vx_bool_value(args[0]);
  a->had_error = nargs == 2 && vx_kind_of(args[1]) == VX_OBJECT;
  pthread_cond_broadcast(&a->changed);
  pthread_mutex_unlock(&a->mutex);
  return NULL;
}

/* Starts one check and returns 1 if the call itself answered nil; the outcome arrives later
   through the block. The queue stays the caller's and is not released here, because both checks
   use it. */
static int check(vx_value *check_class, const char *host, uint16_t port, vx_value *queue, struct answers *a) {
  vx_value *block = vx_block(answered, a);
  vx_value *args[] = {vx_string(host), vx_int(port), vx_double(5), queue, block};
  vx_value *result =
      vx_send(check_class, "connectToHost:port:timeout:completionHandlerQueue:completionHandler:", args, 5, NULL);
  int ok = vx_kind_of(result) == VX_NIL;
  vx_release(result);
  vx_release(args[0]);
  vx_release(args[1]);
  vx_release(args[2]);
  vx_release(block);
  return ok;
}

int port_check_scenario(const char *framework_library, uint16_t port, char *failure, size_t failure_size) {
  CHECK(dlopen(framework_library, RTLD_NOW | RTLD_GLOBAL) != NULL, "dlopen: %s", dlerror());
  struct answers a = {PTHREAD_MUTEX_INITIALIZER, PTHREAD_COND_INITIALIZER, 0, 0, 0};

  vx_value *queue_class = vx_class("VXSerialDispatchQueue");
  vx_value *name = vx_string("com.corvix.tests.port-check");
  vx_value *named = vx_send(queue_class, "initWithName:", &name, 1, NULL);
  vx_value *queue = vx_send(named, "dispatchQueue", NULL, 0, NULL);
  CHECK(vx_kind_of(queue) == VX_OBJECT, "the serial queue has no dispatch queue");
  vx_value *check_class = vx_class("VXPortCheck");

  /* An empty host answers before the call returns. */
  CHECK(check(check_class, "", port, queue, &a), "the check answered something");
  /* The count includes this answer, which is why the wait below is for a count of 2. */
  CHECK(a.count == 1 && !a.reachable && a.had_error, "an empty host gave %d answers", a.count);

  CHECK(check(check_class, "127.0.0.1", port, queue, &a), "the check answered something");
  struct timespec deadline;
  clock_gettime(CLOCK_REALTIME, &deadline);
  /* The timed wait takes a point in time, not a duration. Twenty seconds leave ample room beyond
     the check's own timeout of 5. */
  deadline.tv_sec += 20;
  pthread_mutex_lock(&a.mutex);
  /* The count is tested again after each wake-up, since a condition can wake without cause. An
     answer that came before the lock was taken skips the wait altogether. */
  int waited = 0;
  while (a.count < 2 && waited != ETIMEDOUT) waited = pthread_cond_timedwait(&a.changed, &a.mutex, &deadline);
  /* Copied under the lock, so the check and its message speak of the same answer. */
  const int count = a.count, reachable = a.reachable, had_error = a.had_error;
  pthread_mutex_unlock(&a.mutex);
  CHECK(count == 2 && reachable && !had_error, "the open port gave %d answers, reachable %d", count, reachable);

  /* The monitor is reachable by name too; stopped, it lets go of itself. */
  vx_value *monitor_args[] = {vx_string("127.0.0.1"), vx_int(port), vx_double(5)};
  vx_value *monitor = vx_send(vx_class("VXPortMonitor"), "initWithHost:port:interval:", monitor_args, 3, NULL);
  vx_value *status = vx_send(monitor, "status", NULL, 0, NULL);
  /* Read before anything starts the monitor, so the status must still be 0. */
  CHECK(vx_kind_of(status) == VX_UINT && vx_uint_value(status) == 0, "a new monitor has a status");
  vx_value *stopped = vx_send(monitor, "stop", NULL, 0, NULL);

  vx_value *owned[] = {queue_class, name, named, queue, check_class, monitor_args[0], monitor_args[1], monitor_args[2],
                       monitor, status, stopped};
  for (size_t i = 0; i < sizeof owned / sizeof owned[0]; ++i) vx_release(owned[i]);
  return 0;
}
