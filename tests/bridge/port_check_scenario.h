#ifndef PORT_CHECK_SCENARIO_H
#define PORT_CHECK_SCENARIO_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Checks a port through vx_bridge.h alone, answering on a VXSerialDispatchQueue's queue: `port`
   accepts connections on 127.0.0.1. Returns 0 on success, otherwise 1 with what went wrong in `failure`. */
int port_check_scenario(const char *framework_library, uint16_t port, char *failure, size_t failure_size);

#ifdef __cplusplus
}
#endif

#endif
