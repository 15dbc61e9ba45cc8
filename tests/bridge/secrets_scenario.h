#ifndef SECRETS_SCENARIO_H
#define SECRETS_SCENARIO_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Drives the known-hosts tool on `known_hosts` (which need not exist), the keychain under the
   service name `service` (skipped when `keychain_available` is 0; the scenario deletes what it
   stores) and the built-in password generator through vx_bridge.h alone.
   Returns 0 on success, otherwise 1 with what went wrong in `failure`. */
int secrets_scenario(const char *framework_library, const char *known_hosts, const char *service,
                     int keychain_available, char *failure, size_t failure_size);

#ifdef __cplusplus
}
#endif

#endif
