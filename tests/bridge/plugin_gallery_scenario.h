#ifndef PLUGIN_GALLERY_SCENARIO_H
#define PLUGIN_GALLERY_SCENARIO_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Loads the framework and, through vx_bridge.h alone, makes the plug-in gallery by class name with a
   foreign delegate, shows its page until it asks the delegate for the installed plug-ins, and runs
   the install confirmation sheet for an uninstall and an install. The caller's modal responder
   presses "Yes, uninstall" where it is offered and "Cancel" otherwise. Returns 0 on success,
   otherwise 1 with what went wrong in `failure`. */
int plugin_gallery_scenario(const char *framework_library, char *failure, size_t failure_size);

#ifdef __cplusplus
}
#endif

#endif
