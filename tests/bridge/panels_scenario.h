#ifndef PANELS_SCENARIO_H
#define PANELS_SCENARIO_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Through vx_bridge.h alone: runs an open panel on the folder (whose answer the caller's modal
   responder gives: "a.txt" chosen and confirmed) and checks the result, then sets a loaded progress
   controller from a second thread while the main loop turns. Returns 0 on success, otherwise 1
   with what went wrong in `failure`. */
int panels_scenario(const char *framework_library, const char *folder, char *failure, size_t failure_size);

#ifdef __cplusplus
}
#endif

#endif
