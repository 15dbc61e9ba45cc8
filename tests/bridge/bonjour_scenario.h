#ifndef BONJOUR_SCENARIO_H
#define BONJOUR_SCENARIO_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Drives the Bonjour classes through vx_bridge.h alone: an inventory with a foreign delegate whose
   one type cannot be searched, and a service record made from a platform service.
   Returns 0 on success, otherwise 1 with what went wrong in `failure`. */
int bonjour_scenario(const char *framework_library, char *failure, size_t failure_size);

#ifdef __cplusplus
}
#endif

#endif
