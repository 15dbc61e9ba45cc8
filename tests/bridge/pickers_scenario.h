#ifndef PICKERS_SCENARIO_H
#define PICKERS_SCENARIO_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Through vx_bridge.h alone: a popover colour well clicked in a window tells a delegate written in
   C of the panel's colour change, the colour row asks its delegate while it draws, and the font
   popover hears the font manager's forwarded change only while it is shown. Returns 0 on success,
   otherwise 1 with what went wrong in `failure`. */
int pickers_scenario(const char *framework_library, char *failure, size_t failure_size);

#ifdef __cplusplus
}
#endif

#endif
