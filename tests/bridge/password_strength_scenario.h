#ifndef PASSWORD_STRENGTH_SCENARIO_H
#define PASSWORD_STRENGTH_SCENARIO_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Loads the framework and, through vx_bridge.h alone, reads the strength meter's default colours
   and labels, makes labels of its own and sends strengths in and out of range. Returns 0 on
   success, otherwise 1 with what went wrong in `failure`. */
int password_strength_scenario(const char *framework_library, char *failure, size_t failure_size);

#ifdef __cplusplus
}
#endif

#endif
