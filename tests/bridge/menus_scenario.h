#ifndef MENUS_SCENARIO_H
#define MENUS_SCENARIO_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Makes the searchable pop-up button, the search menu item's controller and view (the view
   telling a delegate written in C), the combo box with a table delegate written in C and the
   GPU-less image view of the framework at `framework_library` through vx_bridge.h alone. Returns
   0 on success, otherwise 1 with what went wrong in `failure`. */
int menus_scenario(const char *framework_library, char *failure, size_t failure_size);

#ifdef __cplusplus
}
#endif

#endif
