#ifndef DIAGNOSTICS_SCENARIO_H
#define DIAGNOSTICS_SCENARIO_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Starts usage analytics and tracks through the switch, makes a log entry and reads its report,
   makes a crash report and reads its JSON, sends one whose log is gone, asks the crash simulator,
   opens the crash report window,
   and drives the crash-report view over a container and a delegate written in C, through
   vx_bridge.h alone. Returns 0 on success, otherwise 1 with what went wrong in `failure`. */
int diagnostics_scenario(const char *framework_library, char *failure, size_t failure_size);

#ifdef __cplusplus
}
#endif

#endif
