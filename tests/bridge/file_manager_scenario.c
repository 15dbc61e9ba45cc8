/*
 * Hashes a file and then tries to delete it with a mode that does not exist, which has to fail
 * with an error and leave the file in place. References are counted by hand: string_is releases
 * the value it is given, and the rest are released from one array at the end.
 */
#include "file_manager_scenario.h"

#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/ScenarioCheck.h"

/* Uses up `value`, so a call can be nested in a check without a variable. The comparison comes
   before the release, while the text is still held. */
static int string_is(vx_value *value, const char *expected) {
  const char *text = vx_string_value(value);
  int same = text != NULL && strcmp(text, expected) == 0;
  vx_release(value);
  return same;
}

int file_manager_scenario(const char *framework_library, const char *file, char *failure, size_t failure_size) {
  CHECK(dlopen(framework_library, RTLD_NOW | RTLD_GLOBAL) != NULL, "dlopen: %s", dlerror());

  vx_value *manager_class = vx_class("VXFileManager");
  CHECK(vx_kind_of(manager_class) == VX_CLASS, "no class VXFileManager");
  vx_value *manager = vx_send(manager_class, "default", NULL, 0, NULL);
  CHECK(strcmp(vx_class_name(manager), "VXFileManager") == 0, "default is of class %s", vx_class_name(manager));

  vx_value *path = vx_string(file);
  /* The digest is fixed, so the caller has to pass a file with exactly the matching contents. */
  CHECK(string_is(vx_send(manager, "sha1HashOfFileAtPath:", &path, 1, NULL), "a9993e364706816aba3e25717850c26c9cd0d89d"),
        "wrong SHA-1 digest");

  /* A deletion mode that does not exist deletes nothing and says why. */
  vx_value *delete_args[] = {vx_retain(path), vx_int(7)};
  vx_value *error = NULL;
  vx_value *deleted = vx_send(manager, "deleteItemAtPath:deletionMode:error:", delete_args, 2, &error);
  /* The kind is checked along with the value, so that nil or an exception is not taken for NO. */
  CHECK(vx_kind_of(deleted) == VX_BOOL && vx_bool_value(deleted) == 0, "the refused delete did not answer NO");
  CHECK(error != NULL && strcmp(vx_class_name(error), "NSError") == 0, "no NSError came back");
  vx_value *code = vx_send(error, "code", NULL, 0, NULL);
  CHECK(vx_int_value(code) == 0, "wrong error code");
  CHECK(string_is(vx_send(error, "localizedDescription", NULL, 0, NULL), "Unknown deletion mode 7"),
        "wrong error description");
  /* Asks the file manager again, since an answer of NO alone does not show that nothing was
     deleted. */
  vx_value *exists = vx_send(manager, "itemExistsAtPath:", &path, 1, NULL);
  CHECK(vx_bool_value(exists) == 1, "the file went away");

  vx_value *owned[] = {manager_class, manager, path, delete_args[0], delete_args[1], error, deleted, code, exists};
  for (size_t i = 0; i < sizeof owned / sizeof owned[0]; ++i) vx_release(owned[i]);
  return 0;
}
