#ifndef C_SCRIPT_RUNNER_H
#define C_SCRIPT_RUNNER_H

#include "Platform/ObjC/vx_bridge.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Makes the runner class by name, checks that it adopts the runner protocol and answers its
   selectors, then runs a script synchronously on the calling thread. Returns 0 with the error's
   description (to be freed) in *error_text, or the number of the step that went wrong. */
int c_script_runner_synchronous_run(const char *runner_class, char **error_text);

/* Starts an asynchronous run without a queue; *delivered becomes 1 once its completion was called,
   and *error_text holds the delivered error's description. Returns 0, or the failing step. */
int c_script_runner_start(const char *runner_class, const char *script, int *delivered, char **error_text);

#ifdef __cplusplus
}
#endif

#endif
