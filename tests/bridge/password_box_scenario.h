#ifndef PASSWORD_BOX_SCENARIO_H
#define PASSWORD_BOX_SCENARIO_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Loads the framework and, through vx_bridge.h alone, makes a connection container with a
   localizer of its own and reads its status; then puts a password box with both buttons in a
   window, gives it a generator delegate whose generator answers a fixed password, clicks generate
   (the password is written and shown in clear while the settings are open), closes the settings
   through the popover and reads the box back. Returns 0 on success, otherwise 1 with what went
   wrong in `failure`. */
int password_box_scenario(const char *framework_library, char *failure, size_t failure_size);

#ifdef __cplusplus
}
#endif

#endif
