#ifndef COLORS_SCENARIO_H
#define COLORS_SCENARIO_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Reads a palette from JSON data, looks its colour up through the colour manager, reads HTML
   colour text, compares the shared picker selections and has a colour panel button tell a foreign
   delegate of the panel's colour, through vx_bridge.h alone. Returns 0 on
   success, otherwise 1 with what went wrong in `failure`. */
int colors_scenario(const char *framework_library, char *failure, size_t failure_size);

#ifdef __cplusplus
}
#endif

#endif
