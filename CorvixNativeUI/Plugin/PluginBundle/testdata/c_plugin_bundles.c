/*
 * Drives the bundle utilities and the signature class from plain C, sending selectors by name and
 * checking the kind of an answer as well as its value. The steps share values: the path made from
 * the folder argument serves the kind query, the packing call and the file URL for signing.
 * Handles that outlive a step are gathered in one array and released together after the last
 * check.
 */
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
  /* The kind is tested before the integer is read, so an answer of another type fails the check
     instead of being read as a number. */
  CHECK(vx_kind_of(kind) == VX_INT && vx_int_value(kind) == 1, "a folder is not an uncompressed bundle");
  vx_value *zip = vx_int(2);
  vx_value *packaged = vx_send(utils, "isPackagedPluginBundleKind:", &zip, 1, NULL);
  CHECK(vx_bool_value(packaged), "a ZIP package is not packaged");

  /* The second slot borrows path. The release list below therefore names args[0] but not args[1],
     since listing both would release path twice. */
  vx_value *args[] = {vx_string("/nonexistent/out.pkz"), path};
  vx_value *error = NULL;
  vx_value *made = vx_send(utils, "createZIPBundleAtPath:withSourceDirectoryPath:error:", args, 2, &error);
  /* Failure must show in both channels, a false return value and a filled error. The description
     read next depends on that error being set. */
  CHECK(vx_kind_of(made) == VX_BOOL && !vx_bool_value(made) && error, "an empty folder was packed");
  vx_value *description = vx_send(error, "localizedDescription", NULL, 0, NULL);
  CHECK(strcmp(vx_string_value(description),
               "There must be exactly one item in the source directory named PLUGIN_ID.plugin") == 0,
        "wrong error: %s", vx_string_value(description));

  /* The signature rule's result and its four flags. */
  vx_value *rule = vx_class("VXPluginCodeSignature");
  vx_value *flags[] = {vx_bool(1), vx_bool(1), vx_bool(0)};
  vx_value *result = vx_send(rule, "initWithPluginHasValidCodeSignature:appHasValidCodeSignature:pluginWasSignedBySameTeamAsApp:",
                             flags, 3, NULL);
  static const char *const getters[] = {"pluginHasValidCodeSignature", "appHasValidCodeSignature",
                                        "pluginWasSignedBySameTeamAsApp", "allValid"};
  /* With the flags 1, 1, 0 sent above, allValid is 1 && 1 && 0, hence the final 0. */
  static const int expected[] = {1, 1, 0, 0};
  for (size_t i = 0; i < 4; ++i) {
    vx_value *flag = vx_send(result, getters[i], NULL, 0, NULL);
    CHECK(vx_kind_of(flag) == VX_BOOL && vx_bool_value(flag) == expected[i], "wrong %s", getters[i]);
    /* This handle is replaced on the next pass and is not in the release list, so it has to be
       released here. */
    vx_release(flag);
  }
  vx_value *url_class = vx_class("NSURL");
  vx_value *url = vx_send(url_class, "fileURLWithPath:", &path, 1, NULL);
  vx_value *sign_args[] = {url, vx_string("-")};
  vx_value *sign_error = NULL;
  vx_value *signed_ = vx_send(rule, "signPluginAtPath:withSigningIdentity:error:", sign_args, 2, &sign_error);
  CHECK(vx_kind_of(signed_) == VX_BOOL && !vx_bool_value(signed_) && sign_error, "ad-hoc signing succeeded");

  vx_value *owned[] = {cls, utils, path, kind, zip, packaged, args[0], error, made, description, rule, flags[0], flags[1],
                       flags[2], result, url_class, url, sign_args[1], sign_error, signed_};
  for (size_t i = 0; i < sizeof owned / sizeof owned[0]; ++i) vx_release(owned[i]);
  return 0;
}
