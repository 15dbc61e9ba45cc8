#ifndef APPKIT_SCENARIO_H
#define APPKIT_SCENARIO_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Drives the headless AppKit through vx_bridge.h alone: a text field, a pop-up button with its
   menu, colours. Returns 0 on success, otherwise 1 with what went wrong in `failure`. */
int appkit_scenario(char *failure, size_t failure_size);

#ifdef __cplusplus
}
#endif

#endif
