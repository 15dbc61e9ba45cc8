#ifndef PLUGIN_UPDATES_SCENARIO_H
#define PLUGIN_UPDATES_SCENARIO_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Makes the updates outline, a detail row and the updates window by class name with a foreign
   localizer, logger and delegates, opens and closes a row through the outline's own questions,
   shows and closes the window, and sees a list holding something else refused, through vx_bridge.h
   alone. Returns 0 on success, otherwise 1 with what
   went wrong in `failure`. */
int plugin_updates_scenario(const char *framework_library, char *failure, size_t failure_size);

#ifdef __cplusplus
}
#endif

#endif
