#ifndef TOKEN_PICKERS_SCENARIO_H
#define TOKEN_PICKERS_SCENARIO_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Loads the framework and, through vx_bridge.h alone, first asks for the shared token UI manager
   from two threads at once, then hands a foreign token tree (an image, a separator, a group) to a
   menu and a popover picker, picks a token in each and checks that a foreign delegate hears of
   it. `advance_clock` moves the virtual clock on by the given seconds. Returns 0 on
   success, otherwise 1 with what went wrong in `failure`. */
int token_pickers_scenario(const char *framework_library, void (*advance_clock)(double seconds), char *failure,
                           size_t failure_size);

#ifdef __cplusplus
}
#endif

#endif
