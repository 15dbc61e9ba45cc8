#ifndef NATIVE_API_SCENARIO_H
#define NATIVE_API_SCENARIO_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Drives the main program's sheet controller and tooltip manager through vx_bridge.h alone, with
   delegates that are foreign objects. Returns 0 on success, otherwise 1 with what went wrong in
   `failure`. */
int native_api_scenario(char *failure, size_t failure_size);

#ifdef __cplusplus
}
#endif

#endif
