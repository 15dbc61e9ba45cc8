#ifndef FRAMEWORK_WEB_VIEW_SCENARIO_H
#define FRAMEWORK_WEB_VIEW_SCENARIO_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Loads the framework and, through vx_bridge.h alone, makes the framework's web view, its browser
   subclass and the browser controller by class name, fills the hidden menu identifiers (also from
   lists holding other values or nil), steps the zoom, refuses zooms that are not positive numbers
   and finds text with a block. Returns 0 on success, otherwise 1 with what went wrong in `failure`. */
int framework_web_view_scenario(const char *framework_library, char *failure, size_t failure_size);

#ifdef __cplusplus
}
#endif

#endif
