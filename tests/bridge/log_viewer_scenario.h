#ifndef LOG_VIEWER_SCENARIO_H
#define LOG_VIEWER_SCENARIO_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Drives the log viewer over a store, a delegate, a localizer and a logger written in C, through
   vx_bridge.h alone: refresh, filter, clear without a warning, reveal without a file and open
   another file. `log_file` names an existing file. Returns 0 on success, otherwise 1 with what went
   wrong in `failure`. */
int log_viewer_scenario(const char *framework_library, const char *log_file, char *failure, size_t failure_size);

#ifdef __cplusplus
}
#endif

#endif
