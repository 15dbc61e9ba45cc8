#ifndef OBJECT_DIALOGS_SCENARIO_H
#define OBJECT_DIALOGS_SCENARIO_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Loads the framework and, through vx_bridge.h alone, has a handler on a foreign token picker put a
   foreign token's text into a text field, and drives the move sheet over a window with a foreign
   context until the user's Cancel is in the context; a to-do button made from C completes on a click
   released inside it and a display picker selects the main display by number. Returns 0 on success, otherwise 1 with what
   went wrong in `failure`. */
int object_dialogs_scenario(const char *framework_library, char *failure, size_t failure_size);

#ifdef __cplusplus
}
#endif

#endif
