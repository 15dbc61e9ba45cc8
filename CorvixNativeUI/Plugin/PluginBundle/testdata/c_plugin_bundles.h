#ifndef C_PLUGIN_BUNDLES_H
#define C_PLUGIN_BUNDLES_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Asks the shared plug-in bundle utilities for the kind of a folder and packs a folder that holds
   no bundle, reads the signature rule's flags and asks for ad-hoc signing (refused), through
   vx_bridge.h alone, as the managed program does. Returns 0 on success,
   otherwise 1 with what went wrong in `failure`. */
int c_plugin_bundles(const char *folder, char *failure, size_t failure_size);

#ifdef __cplusplus
}
#endif

#endif
