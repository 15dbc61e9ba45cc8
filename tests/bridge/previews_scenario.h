#ifndef PREVIEWS_SCENARIO_H
#define PREVIEWS_SCENARIO_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Makes a tab preview with a screenshot delegate written in C and an overview item of the
   framework at `framework_library` through vx_bridge.h alone, sets and reads them, and checks that
   a size outside 0 to 2 comes back as an exception; then a refreshing preview on screen, asked at
   each interval as `advance_clock` moves the test's virtual clock, and the overview grid and tile by
   their qualified names. Returns 0 on success, otherwise 1 with what went wrong in `failure`. */
int previews_scenario(const char *framework_library, void (*advance_clock)(double seconds), char *failure,
                      size_t failure_size);

#ifdef __cplusplus
}
#endif

#endif
