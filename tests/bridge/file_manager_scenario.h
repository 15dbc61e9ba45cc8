#ifndef FILE_MANAGER_SCENARIO_H
#define FILE_MANAGER_SCENARIO_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Drives the shared file manager through vx_bridge.h alone: `file` holds the bytes "abc".
   Returns 0 on success, otherwise 1 with what went wrong in `failure`. */
int file_manager_scenario(const char *framework_library, const char *file, char *failure, size_t failure_size);

#ifdef __cplusplus
}
#endif

#endif
