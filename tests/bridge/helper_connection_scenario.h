#ifndef HELPER_CONNECTION_SCENARIO_H
#define HELPER_CONNECTION_SCENARIO_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* What the managed program uses to lend an object to the 1Password helper, through vx_bridge.h
   alone: the protocol its root object adopts, and a connection under `connection_name` that
   serves only this process's children. Returns 0 on success, otherwise 1 with what went wrong in
   `failure`. */
int helper_connection_scenario(const char *framework_library, const char *connection_name, char *failure,
                               size_t failure_size);

#ifdef __cplusplus
}
#endif

#endif
