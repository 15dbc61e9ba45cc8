#ifndef SMALL_NATIVE_SCENARIO_H
#define SMALL_NATIVE_SCENARIO_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Drives the main program's notification model and centre, a certificate made from `pem` (whose
   common name is `common_name`), the remembering menu item and the scrollable label through
   vx_bridge.h alone. Nothing is posted and no user default is written. Returns 0 on success,
   otherwise 1 with what went wrong in `failure`. */
int small_native_scenario(const char *pem, const char *common_name, char *failure, size_t failure_size);

#ifdef __cplusplus
}
#endif

#endif
