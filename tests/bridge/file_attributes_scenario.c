/*
 * Checks file permissions and progress through the file manager, then the predicates and raw
 * values of events, flags and roles. There is no kept list here: each value the bridge returns has
 * a variable of its own, and one array at the end releases them all.
 */
#include "file_attributes_scenario.h"

#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/ScenarioCheck.h"

int file_attributes_scenario(const char *framework_library, const char *file, char *failure, size_t failure_size) {
  CHECK(dlopen(framework_library, RTLD_NOW | RTLD_GLOBAL) != NULL, "dlopen: %s", dlerror());

  vx_value *manager_class = vx_class("VXFileManager");
  vx_value *manager = vx_send(manager_class, "default", NULL, 0, NULL);
  vx_value *path = vx_string(file);
  /* Both permission calls report into this one variable. The first must leave it NULL, or the
     second check would prove nothing. */
  vx_value *error = NULL;
  vx_value *mode = vx_send(manager, "posixPermissionsForItemAtPath:error:", &path, 1, &error);
  CHECK(error == NULL && vx_string_value(mode) && strcmp(vx_string_value(mode), "644") == 0, "wrong mode");
  /* A lenient number parser such as strtol would take the sign, so "-1" tests that only plain
     permission digits get through. */
  vx_value *bad_args[] = {vx_string("-1"), path};
  vx_value *refused = vx_send(manager, "setPosixPermissions:forItemAtPath:error:", bad_args, 2, &error);
  CHECK(vx_bool_value(refused) == 0 && error != NULL, "a sign was accepted as permissions");
  vx_value *progress_args[] = {vx_double(0.5), path};
  vx_value *progress = vx_send(manager, "setProgress:forItemAtPath:error:", progress_args, 2, NULL);
  CHECK(vx_bool_value(progress) == 1, "the progress was not set");

  vx_value *event_class = vx_class("VXFileSystemEvent");
  /* The flags combine several bits: the one for creation is among them and the one for renaming is
     not, as the two predicates must tell. */
  vx_value *event_args[] = {vx_string("/x"), vx_uint(0x11100), vx_uint(9)};
  vx_value *event = vx_send(event_class, "initWithPath:flags:eventID:", event_args, 3, NULL);
  vx_value *created = vx_send(event, "itemWasCreated", NULL, 0, NULL);
  vx_value *renamed = vx_send(event, "itemWasRenamed", NULL, 0, NULL);
  CHECK(vx_bool_value(created) == 1 && vx_bool_value(renamed) == 0, "wrong predicates");
  vx_value *raw_class = vx_class("VXFileSystemEventFlagRawValues");
  vx_value *is_dir = vx_send(raw_class, "itemIsDir", NULL, 0, NULL);
  /* 131072 is 0x20000, a single bit. */
  CHECK(vx_int_value(is_dir) == 131072, "wrong flag value");
  CHECK(vx_protocol_exists("VXFileSystemEventDelegate"), "no delegate protocol");
  vx_value *roles_class = vx_class("VXLaunchServicesRoles");
  vx_value *all = vx_send(roles_class, "all", NULL, 0, NULL);
  vx_value *raw = vx_send(all, "rawValue", NULL, 0, NULL);
  /* 4294967295 is 2^32 - 1: all 32 bits set. */
  CHECK(vx_uint_value(raw) == 4294967295u, "wrong roles");

  /* `path` also stands in bad_args[1] and progress_args[1], but those share its one reference, so
     it is listed once. */
  vx_value *owned[] = {manager_class, manager, path, mode, bad_args[0], error, refused, progress_args[0], progress,
                       event_class, event_args[0], event_args[1], event_args[2], event, created, renamed, raw_class,
                       is_dir, roles_class, all, raw};
  for (size_t i = 0; i < sizeof owned / sizeof owned[0]; ++i) vx_release(owned[i]);
  return 0;
}
