#ifndef COMPUTER_PICKER_SCENARIO_H
#define COMPUTER_PICKER_SCENARIO_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Runs the computer picker from C, through vx_bridge.h alone: settings whose Booleans are passed as
   2, a delegate written in C, a run that the caller's modal responder answers with OK, and the
   hosts text read back. Returns 0 on success, otherwise 1 with what went wrong in `failure`. */
int computer_picker_scenario(const char *framework_library, char *failure, size_t failure_size);

#ifdef __cplusplus
}
#endif

#endif
