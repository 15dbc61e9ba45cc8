#ifndef ABOUT_SCENARIO_H
#define ABOUT_SCENARIO_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Makes the About window's resources and controller by class name with a foreign localizer, loads
   its window and reads the texts it shows, and sees nil images refused, through vx_bridge.h alone.
   Returns 0 on success, otherwise 1 with what went wrong in `failure`. */
int about_scenario(const char *framework_library, char *failure, size_t failure_size);

#ifdef __cplusplus
}
#endif

#endif
