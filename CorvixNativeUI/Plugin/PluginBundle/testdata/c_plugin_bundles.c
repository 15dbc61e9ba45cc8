#include "c_plugin_bundles.h"

#include <string.h>

#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/ScenarioCheck.h"

int c_plugin_bundles(const char *folder, char *failure, size_t failure_size) {
  vx_value *cls = vx_class("VXPluginBundleUtils");
  vx_value *utils = vx_send(cls, "shared", NULL, 0, NULL);
  CHECK(vx_kind_of(utils) == VX_OBJECT, "no shared utilities");

  vx_value *path = vx_string(folder);
  vx_value *kind = vx_send(utils, "kindOfPluginBundleAtPath:", &path, 1, NULL);
  CHECK(vx_kind_of(kind) == VX_INT && vx_int_value(kind) == 1, "a folder is not an uncompressed bundle");
  vx_value *zip = vx_int(2);
  vx_value *packaged = vx_send(utils, "isPackagedPluginBundleKind:", &zip, 1, NULL);
  CHECK(vx_bool_value(packaged), "a ZIP package is not packaged");

  vx_value *args[] = {vx_string("/nonexistent/out.pkz"), path};
  vx_value *error = NULL;
  vx_value *made = vx_send(utils, "createZIPBundleAtPath:withSourceDirectoryPath:error:", args, 2, &error);
  CHECK(vx_kind_of(made) == VX_BOOL && !vx_bool_value(made) && error, "an empty folder was packed");
  vx_value *description = vx_send(error, "localizedDescription", NULL, 0, NULL);
  CHECK(strcmp(vx_string_value(description),
               "There must be exactly one item in the source directory named PLUGIN_ID.plugin") == 0,
        "wrong error: %s", vx_string_value(description));

  vx_value *owned[] = {cls, utils, path, kind, zip, packaged, args[0], error, made, description};
  for (size_t i = 0; i < sizeof owned / sizeof owned[0]; ++i) vx_release(owned[i]);
  return 0;
}
