#ifndef ICON_CHOOSER_SCENARIO_H
#define ICON_CHOOSER_SCENARIO_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Through vx_bridge.h alone, with the framework at `framework_library` loaded: makes an icon chooser
   button from C with a delegate written in C, picks a library icon as the library reports it, and
   checks that the button asked the delegate for the icon and its conformity and now shows it under
   the name without its leading slash. Returns 0 on success, otherwise 1 with what went
   wrong in `failure`. */
int icon_chooser_scenario(const char *framework_library, char *failure, size_t failure_size);

#ifdef __cplusplus
}
#endif

#endif
