#ifndef ALERT_SCENARIO_H
#define ALERT_SCENARIO_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Loads the framework and, through vx_bridge.h alone, builds an alert configuration, shows it as a
   sheet with a block for its result, presses a button and reads the result, then shows it in a
   popover. Returns 0 on success,
   otherwise 1 with what went wrong in `failure`. */
int alert_scenario(const char *framework_library, char *failure, size_t failure_size);

#ifdef __cplusplus
}
#endif

#endif
