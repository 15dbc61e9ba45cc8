#ifndef CRASH_SCENARIO_H
#define CRASH_SCENARIO_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Saves, lists and picks crash logs in `folder` (empty, writable), translates a JSON report and
   reads a report's versions through out-parameters, through vx_bridge.h alone. Returns 0 on
   success, otherwise 1 with what went wrong in `failure`. */
int crash_scenario(const char *framework_library, const char *folder, char *failure, size_t failure_size);

#ifdef __cplusplus
}
#endif

#endif
