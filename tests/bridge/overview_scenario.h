#ifndef OVERVIEW_SCENARIO_H
#define OVERVIEW_SCENARIO_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Drives the overview grid's controller and the main Touch Bar's controller of the framework at
   `framework_library` through vx_bridge.h alone, each with a delegate written in C: the grid
   reports the zoom its slider sets, the bar a touch of its search item and a sort. Returns 0 on
   success, otherwise 1 with what went wrong in `failure`. */
int overview_scenario(const char *framework_library, char *failure, size_t failure_size);

#ifdef __cplusplus
}
#endif

#endif
