#ifndef PLUGIN_RECORDS_SCENARIO_H
#define PLUGIN_RECORDS_SCENARIO_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Makes and reads an install info and an update info, and sees the exception a nil argument
   raises, through vx_bridge.h alone. Returns 0 on success, otherwise 1 with what went wrong in
   `failure`. */
int plugin_records_scenario(const char *framework_library, char *failure, size_t failure_size);

#ifdef __cplusplus
}
#endif

#endif
