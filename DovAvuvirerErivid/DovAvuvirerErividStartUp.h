#pragma once

#include <sys/types.h>

// The helper's first step, before anything of 1Password is loaded: records the process that
// started it (the application, the only one its client may be handed to) and makes the process
// non-dumpable, so no other process of the user can attach to it or read its memory once it
// holds unlocked vaults.
void prepareHelperProcess();

// The parent recorded by prepareHelperProcess; 0 before it ran.
pid_t helperParentProcess();
