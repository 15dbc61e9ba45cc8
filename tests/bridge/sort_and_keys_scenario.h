#ifndef SORT_AND_KEYS_SCENARIO_H
#define SORT_AND_KEYS_SCENARIO_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Loads the framework and, through vx_bridge.h alone, runs the custom sort dialog with a foreign
   localizer (the caller's modal responder presses OK) and reads its record back, then loads a
   key-sequence editor with a foreign delegate and a foreign token manager whose UI manager is the
   shared native one, and presses Insert; `shown_popovers` counts the popovers shown. Returns 0 on
   success, otherwise 1 with what went wrong in `failure`. */
int sort_and_keys_scenario(const char *framework_library, size_t (*shown_popovers)(void), char *failure,
                           size_t failure_size);

#ifdef __cplusplus
}
#endif

#endif
