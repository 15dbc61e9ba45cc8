#ifndef NOTES_EDITOR_SCENARIO_H
#define NOTES_EDITOR_SCENARIO_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Loads the framework and, through vx_bridge.h alone, makes the HTML editor by class name (its text
   and enabled state read back before its page has loaded) and the notes viewer with a foreign
   localizer and a foreign delegate, which receives Edit with the shown object's identifier. Returns 0
   on success, otherwise 1 with what went wrong in `failure`. */
int notes_editor_scenario(const char *framework_library, char *failure, size_t failure_size);

#ifdef __cplusplus
}
#endif

#endif
