#ifndef ONEPASSWORD_SCENARIO_H
#define ONEPASSWORD_SCENARIO_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Drives the 1Password bridge through vx_bridge.h alone, once the fake frameworks are loaded; the
   bundle path names a folder that holds no 1Password. Returns 0 on success, otherwise 1 with what
   went wrong in `failure`. */
int onepassword_scenario(const char *missing_bundle_path, char *failure, size_t failure_size);

/* Runs a block on the queue of a fake database made from the fixture file, through the exported
   performOnDatabaseQueue, and once more with a block that raises. */
int onepassword_queue_scenario(const char *database_path, char *failure, size_t failure_size);

/* Without 1Password's frameworks: the database classes answer, list the locations and cannot open. */
int onepassword_database_scenario(const char *database_path, char *failure, size_t failure_size);

#ifdef __cplusplus
}
#endif

#endif
