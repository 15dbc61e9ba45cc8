#ifndef IPC_SCENARIO_H
#define IPC_SCENARIO_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Drives the shared-memory and connection classes through vx_bridge.h alone, using `segment` (a
   shared-memory name) and `connection_name` (a connection name nobody serves yet).
   Returns 0 on success, otherwise 1 with what went wrong in `failure`. */
int ipc_scenario(const char *framework_library, const char *segment, const char *connection_name, char *failure,
                 size_t failure_size);

#ifdef __cplusplus
}
#endif

#endif
