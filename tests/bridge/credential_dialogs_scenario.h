#ifndef CREDENTIAL_DIALOGS_SCENARIO_H
#define CREDENTIAL_DIALOGS_SCENARIO_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Loads the framework and, through vx_bridge.h alone, opens the credential picker on two
   credentials with a localizer of its own and reads the result the user's OK gives; then opens the
   password prompt with an initial password and a delegate written in C that accepts only it, and
   reads its result; runs the KeePass unlock sheet once and reads what it holds; shows the credential
   editor with a delegate written in C and answers OK and Cancel. The caller's modal responder
   presses the button titled "[OK]". Returns 0 on
   success, otherwise 1 with what went wrong in `failure`. */
int credential_dialogs_scenario(const char *framework_library, char *failure, size_t failure_size);

#ifdef __cplusplus
}
#endif

#endif
