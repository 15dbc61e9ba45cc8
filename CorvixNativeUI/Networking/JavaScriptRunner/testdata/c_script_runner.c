/*
 * Drives a script runner class, looked up by name, through the C bridge: once with a synchronous
 * run and once with a completion block. Both entry points get their runner from make_runner and
 * pass its step number on when it fails, so 1 to 3 mean that no usable runner was made, 4 that the
 * run went wrong, and 0 success.
 */
#include "c_script_runner.h"

#include <stdlib.h>
#include <string.h>

/* The characters are copied before text is released, so the result does not depend on it; the
   caller frees the copy. NULL comes back for anything but an object, and for a description without
   a string. */
static char *describe(vx_value *error) {
  if (vx_kind_of(error) != VX_OBJECT) return NULL;
  vx_value *text = vx_send(error, "localizedDescription", NULL, 0, NULL);
  const char *utf8 = vx_string_value(text);
  char *copy = NULL;
  if (utf8 != NULL) {
    copy = malloc(strlen(utf8) + 1);
    strcpy(copy, utf8);
  }
  vx_release(text);
  return copy;
}

/* Writes the number of the check under way to *step before making it, so an early return leaves
   the failing one there: 1 protocol, 2 class, 3 instance. The caller releases the runner it gets. */
static vx_value *make_runner(const char *runner_class, int *step) {
  *step = 1;
  if (!vx_protocol_exists("VXJavaScriptRunner")) return NULL;
  vx_value *cls = vx_class(runner_class);
  *step = 2;
  if (vx_kind_of(cls) != VX_CLASS || !vx_responds(cls, "isSupported")) {
    vx_release(cls);
    return NULL;
  }
  vx_value *runner = vx_send(cls, "new", NULL, 0, NULL);
  vx_release(cls);
  *step = 3;
  if (vx_kind_of(runner) != VX_OBJECT || !vx_conforms(runner, "VXJavaScriptRunner") ||
      !vx_responds(runner, "runScript:completionQueue:completion:") || !vx_responds(runner, "synchronousRunScript:timeout:error:")) {
    vx_release(runner);
    return NULL;
  }
  *step = 0;
  return runner;
}

int c_script_runner_synchronous_run(const char *runner_class, char **error_text) {
  int step = 0;
  vx_value *runner = make_runner(runner_class, &step);
  if (runner == NULL) return step;
  vx_value *args[] = {vx_string("return 1"), vx_double(5)};
  vx_value *error = NULL;
  vx_value *result = vx_send(runner, "synchronousRunScript:timeout:error:", args, 2, &error);
  /* The run passes only if the script is refused: a nil result together with an NSError. A script
     that returns a value gives 4. */
  int failed = vx_kind_of(result) != VX_NIL || error == NULL || strcmp(vx_class_name(error), "NSError") != 0;
  if (!failed) *error_text = describe(error);
  vx_release(result);
  if (error) vx_release(error);
  vx_release(args[0]);
  vx_release(args[1]);
  vx_release(runner);
  return failed ? 4 : 0;
}

/* Lives on the heap because the completion may run after the start function has returned. The
   completion frees it, and both pointers must stay valid until then. */
typedef struct {
  int *delivered;
  char **error_text;
} outcome;

static vx_value *completed(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  outcome *out = context;
  if (selector != NULL || nargs != 2) return vx_exception("NSInvalidArgumentException", "unexpected completion");
  *out->error_text = describe(args[1]);
  *out->delivered = 1;
  free(out);
  return vx_nil();
}

int c_script_runner_start(const char *runner_class, const char *script, int *delivered, char **error_text) {
  int step = 0;
  vx_value *runner = make_runner(runner_class, &step);
  if (runner == NULL) return step;
  outcome *out = malloc(sizeof *out);
  out->delivered = delivered;
  out->error_text = error_text;
  vx_value *args[] = {vx_string(script), vx_nil(), vx_block(completed, out)};
  vx_value *error = NULL;
  vx_release(vx_send(runner, "runScript:completionQueue:completion:", args, 3, &error));
  for (size_t i = 0; i < 3; ++i) vx_release(args[i]);
  vx_release(runner);
  if (error) {
    vx_release(error);
    return 4;
  }
  return 0;
}
