#ifndef CIPHER_LIST_SCENARIO_H
#define CIPHER_LIST_SCENARIO_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Loads the framework and, through vx_bridge.h alone, builds SSH algorithms and a category, shows
   them in the algorithm list with a foreign delegate, has the user try to turn off the only enabled
   algorithm and reads the very objects back, edited in place. Returns 0 on success, otherwise 1
   with what went wrong in `failure`. */
int cipher_list_scenario(const char *framework_library, char *failure, size_t failure_size);

#ifdef __cplusplus
}
#endif

#endif
