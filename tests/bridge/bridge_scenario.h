#ifndef BRIDGE_SCENARIO_H
#define BRIDGE_SCENARIO_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Loads the framework as the managed program does and drives it through vx_bridge.h alone.
   Returns 0 on success, otherwise 1 with what went wrong in `failure`. */
int bridge_scenario(const char *framework_library, char *failure, size_t failure_size);

#ifdef __cplusplus
}
#endif

#endif
