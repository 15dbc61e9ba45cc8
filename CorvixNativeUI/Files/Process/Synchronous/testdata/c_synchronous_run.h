#ifndef C_SYNCHRONOUS_RUN_H
#define C_SYNCHRONOUS_RUN_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Configures, starts and reads a synchronous run through vx_bridge.h alone, as the managed program
   does. Returns 0 on success, otherwise 1 with what went wrong in `failure`. */
int c_synchronous_run(char *failure, size_t failure_size);

#ifdef __cplusplus
}
#endif

#endif
