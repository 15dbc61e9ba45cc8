#ifndef BINDINGS_SCENARIO_H
#define BINDINGS_SCENARIO_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Loads a property page from C: a text field bound by selector and a binding written in C share one
   bindings container, loaded from a data container written in C. Returns 0 on success, otherwise 1
   with what went wrong in `failure`. */
int bindings_scenario(const char *framework_library, char *failure, size_t failure_size);

/* Binds a check box, a colour well and a pop-up button by selector, loads and saves them with a data
   container written in C, and reads an unreadable colour text, whose error comes back to C. */
int bindings_controls_scenario(const char *framework_library, char *failure, size_t failure_size);

#ifdef __cplusplus
}
#endif

#endif
