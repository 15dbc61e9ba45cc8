#ifndef WEB_VIEW_SCENARIO_H
#define WEB_VIEW_SCENARIO_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Loads the framework and, through vx_bridge.h alone, makes out-of-service options by class name,
   reads the context-menu identifiers, switches a web view's background, takes a snapshot and takes
   the view out of service, also with nil options and time-outs that allow no wait. Returns 0 on success, otherwise 1
   with what went wrong in `failure`. */
int web_view_scenario(const char *framework_library, char *failure, size_t failure_size);

#ifdef __cplusplus
}
#endif

#endif
