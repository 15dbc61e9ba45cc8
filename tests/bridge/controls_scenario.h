#ifndef CONTROLS_SCENARIO_H
#define CONTROLS_SCENARIO_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Makes the pill view and the state-preserving menu item of the framework at `framework_library`
   through vx_bridge.h alone, the item over a data container written in C. Returns 0 on success,
   otherwise 1 with what went wrong in `failure`. */
int controls_scenario(const char *framework_library, char *failure, size_t failure_size);

#ifdef __cplusplus
}
#endif

#endif
