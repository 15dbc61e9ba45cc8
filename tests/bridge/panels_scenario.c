/*
 * Runs an open panel and then a progress panel through the bridge and checks what each reports.
 * The open panel part is a straight exchange on one thread: a configuration goes in, a result
 * object comes out, and its path is compared with one built from the folder. The progress part
 * uses two threads that share a `setter_run`: a worker sends the value while the caller keeps the
 * main run loop turning until the flag is set or time runs out.
 */
#include "panels_scenario.h"

#include <dlfcn.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/ScenarioCheck.h"
#include "testsupport/ScenarioValues.h"

/* The managed program's localizer: every key comes back as it is. */
static vx_value *localize(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  (void)context;
  (void)selector;
  /* The returned value needs a reference of its own, so the argument is retained before it is
     handed back. */
  return nargs > 0 ? vx_retain(args[0]) : vx_nil();
}

/* `controller` is set before the thread starts and only read afterwards; `done` changes while both
   threads run, so it is atomic. */
struct setter_run {
  vx_value *controller;
  atomic_int done;
};

/* Releases its own values by hand instead of using `keep`. The flag is stored last, so a 1 means
   that the setter has already returned. */
static void *set_from_worker(void *context) {
  struct setter_run *run = context;
  vx_value *value = vx_double(42);
  vx_release(vx_send(run->controller, "setCurrentValue:", &value, 1, NULL));
  vx_release(value);
  atomic_store(&run->done, 1);
  return NULL;
}

/* The monotonic clock does not jump when the wall clock is set, so a difference of two readings
   can serve as a time limit. */
static double seconds_now(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (double)now.tv_sec + (double)now.tv_nsec / 1e9;
}

int panels_scenario(const char *framework_library, const char *folder, char *failure, size_t failure_size) {
  owned_count = 0;
  CHECK(dlopen(framework_library, RTLD_NOW | RTLD_GLOBAL) != NULL, "dlopen: %s", dlerror());

  vx_value *configuration = send(keep(vx_class("VXOpenPanelConfiguration")), "new", NULL);
  send(configuration, "setDefaultDirectoryPath:", keep(vx_string(folder)));
  vx_value *result = send(keep(vx_class("VXOpenPanel")), "runModalWithConfiguration:", configuration);
  CHECK(strcmp(vx_class_name(result), "VXFilePanelResult") == 0, "the result is of class %s", vx_class_name(result));
  CHECK(!vx_bool_value(send(result, "wasCanceled", NULL)), "the confirmed panel reads as cancelled");
  vx_value *paths = send(result, "selectedPaths", NULL);
  CHECK(vx_count(paths) == 1, "%zu paths came back", vx_count(paths));
  char expected[4096];
  snprintf(expected, sizeof expected, "%s/a.txt", folder);
  const char *path = vx_string_value(keep(vx_item(paths, 0)));
  CHECK(path != NULL && strcmp(path, expected) == 0, "the chosen path is %s", path ? path : "(none)");

  const char *protocols[] = {"VXLocalizer"};
  vx_value *localizer = keep(vx_foreign_object(protocols, 1, localize, NULL));
  vx_value *controller = send(keep(vx_class("VXProgressPanelController")), "initWithLocalizer:", localizer);
  /* A Cocoa window controller loads its window when asked for it; asking here keeps that step
     ahead of the worker. */
  CHECK(vx_kind_of(send(controller, "window", NULL)) == VX_OBJECT, "the progress panel did not load");
  struct setter_run run = {controller, 0};
  pthread_t worker;
  CHECK(pthread_create(&worker, NULL, set_from_worker, &run) == 0, "no second thread");
  vx_value *loop = send(keep(vx_class("NSRunLoop")), "mainRunLoop", NULL);
  /* Date 0 is not in the future, so each pass handles what is ready and returns instead of
     sleeping, and `done` is soon looked at again. */
  vx_value *mode_and_date[] = {keep(vx_string("kCFRunLoopDefaultMode")), keep(vx_date(0))};
  const double start = seconds_now();
  /* The loop has to turn while the worker is inside the setter: if that hands its work to the main
     thread, simply waiting here would leave both threads stuck. */
  while (!atomic_load(&run.done) && seconds_now() - start < 5)
    vx_release(vx_send(loop, "runMode:beforeDate:", mode_and_date, 2, NULL));
  /* The worker uses `run` on this stack, so it must have ended before the function returns. */
  pthread_join(worker, NULL);
  CHECK(atomic_load(&run.done), "the setter on the second thread did not return");
  vx_value *indicator = send(controller, "progressIndicator", NULL);
  CHECK(vx_double_value(send(indicator, "doubleValue", NULL)) == 42, "the indicator does not show the value");

  release_kept();
  return 0;
}
