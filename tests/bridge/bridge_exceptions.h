#ifndef BRIDGE_EXCEPTIONS_H
#define BRIDGE_EXCEPTIONS_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Loads the framework and raises platform exceptions through vx_bridge.h: each must come back to C
   as a value, and the process must go on. Returns 0 on success, otherwise 1 with what went wrong
   in `failure`. Needs the class BridgeTestHog, whose "exhaust" runs out of memory. */
int bridge_exceptions(const char *framework_library, char *failure, size_t failure_size);

#ifdef __cplusplus
}
#endif

#endif
