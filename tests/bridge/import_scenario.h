#ifndef IMPORT_SCENARIO_H
#define IMPORT_SCENARIO_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Reads terminal preferences, a screen-sharing location and a web location from bytes through
   vx_bridge.h alone. Returns 0 on success, otherwise 1 with what went wrong in `failure`. */
int import_scenario(const char *framework_library, char *failure, size_t failure_size);

#ifdef __cplusplus
}
#endif

#endif
