#ifndef TAB_BAR_SCENARIO_H
#define TAB_BAR_SCENARIO_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Loads the framework and, through vx_bridge.h alone, makes a tab bar, adds tabs, and removes one
   with a delegate of its own that refuses, answers a non-Boolean and then allows. Returns 0 on
   success, otherwise 1 with what went wrong in `failure`. */
int tab_bar_scenario(const char *framework_library, char *failure, size_t failure_size);

#ifdef __cplusplus
}
#endif

#endif
