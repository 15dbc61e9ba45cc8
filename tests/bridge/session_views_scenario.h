#ifndef SESSION_VIEWS_SCENARIO_H
#define SESSION_VIEWS_SCENARIO_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Loads the framework and, through vx_bridge.h alone, shows the overview's intro popover next to a
   view, acknowledges it to a delegate of its own, then sets a sort record on the sort settings
   view and reads it back. Returns 0 on success, otherwise 1 with what went wrong in `failure`. */
int session_views_scenario(const char *framework_library, char *failure, size_t failure_size);

#ifdef __cplusplus
}
#endif

#endif
