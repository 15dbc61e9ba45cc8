#ifndef DESKTOP_ADDITIONS_SCENARIO_H
#define DESKTOP_ADDITIONS_SCENARIO_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Drives the image, menu, table, text-layout, font and pasteboard additions of the framework at
   `framework_library` through vx_bridge.h alone. Returns 0 on success, otherwise 1 with what went
   wrong in `failure`. */
int desktop_additions_scenario(const char *framework_library, char *failure, size_t failure_size);

#ifdef __cplusplus
}
#endif

#endif
