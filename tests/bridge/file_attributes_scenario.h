#ifndef FILE_ATTRIBUTES_SCENARIO_H
#define FILE_ATTRIBUTES_SCENARIO_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Reads and sets the attributes of `file` (mode 0644), and makes events, flags and roles, through
   vx_bridge.h alone. Returns 0 on success, otherwise 1 with what went wrong in `failure`. */
int file_attributes_scenario(const char *framework_library, const char *file, char *failure, size_t failure_size);

#ifdef __cplusplus
}
#endif

#endif
