#ifndef LABELS_SCENARIO_H
#define LABELS_SCENARIO_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Through vx_bridge.h alone, with the framework at `framework_library` loaded: sets a hyperlink
   label's marked text with a link to `url` and clicks its link (the opening is queued on the main
   queue, for the caller's run loop to carry out); draws and copies a grid cell; makes a scrollable
   label and an accessory button. Returns 0 on success, otherwise 1 with what went wrong in
   `failure`. */
int labels_scenario(const char *framework_library, const char *url, char *failure, size_t failure_size);

#ifdef __cplusplus
}
#endif

#endif
