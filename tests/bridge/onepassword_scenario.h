#ifndef ONEPASSWORD_SCENARIO_H
#define ONEPASSWORD_SCENARIO_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Drives the 1Password bridge through vx_bridge.h alone, once the fake frameworks are loaded; the
   bundle path names a folder that holds no 1Password. Returns 0 on success, otherwise 1 with what
   went wrong in `failure`. */
int onepassword_scenario(const char *missing_bundle_path, char *failure, size_t failure_size);

#ifdef __cplusplus
}
#endif

#endif
