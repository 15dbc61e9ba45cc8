/*
 * Builds one install record and one update record from plain values, reads some of them back, and
 * repeats each construction with one required argument set to nil. Values are made once and shared
 * between the argument arrays, and the calls' results are held in local variables. Nothing goes
 * through a kept list: the table at the end releases each value by hand, so a new value needs an
 * entry there.
 */
#include "plugin_records_scenario.h"

#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/ScenarioCheck.h"
#include "testsupport/ScenarioValues.h"

/* The colons fix the number and order of arguments: nine here and ten in the update selector. The
   arrays and the counts passed with them must follow any change. */
static const char install_selector[] =
    "initWithID:Name:publisherName:smallIcon:largeIcon:fallbackIcon:humanReadableVersion:releaseNotesURL:updateURL:";
static const char update_selector[] =
    "initWithName:publisherName:smallIcon:largeIcon:fallbackIcon:humanReadableInstalledVersion:"
    "humanReadableUpdateVersion:isInstalledVersionIncompatible:releaseNotesURL:bundleURL:";

int plugin_records_scenario(const char *framework_library, char *failure, size_t failure_size) {
  CHECK(dlopen(framework_library, RTLD_NOW | RTLD_GLOBAL) != NULL, "dlopen: %s", dlerror());

  vx_value *image_class = vx_class("NSImage");
  vx_value *icon = vx_send(image_class, "new", NULL, 0, NULL);
  vx_value *url_class = vx_class("NSURL");
  /* The string's own address serves as an argument array of one element in the call below. */
  vx_value *address = vx_string("https://repo.example/Terminal.pkz");
  vx_value *url = vx_send(url_class, "URLWithString:", &address, 1, NULL);
  CHECK(vx_kind_of(icon) == VX_OBJECT && vx_kind_of(url) == VX_OBJECT, "no icon or URL");

  vx_value *id = vx_uuid("3F2504E0-4F89-11D3-9A0C-0305E82C3301");
  vx_value *name = vx_string("Terminal");
  vx_value *publisher = vx_string("Corvix");
  vx_value *version = vx_string("2.1");
  /* One nil value fills every empty slot, so it is released only once. */
  vx_value *nil = vx_nil();
  vx_value *install_args[] = {id, name, publisher, nil, nil, icon, version, nil, url};
  vx_value *install = made_by("VXPluginInstallInfo", install_selector, install_args, 9, NULL);
  CHECK(vx_kind_of(install) == VX_OBJECT, "no install info");
  CHECK(answers_text(install, "name", "Terminal"), "wrong name");
  vx_value *read_id = vx_send(install, "id", NULL, 0, NULL);
  CHECK(vx_kind_of(read_id) == VX_UUID, "the id is no UUID");
  /* The release notes slot was given nil, so the getter must answer nil too, not an empty address. */
  vx_value *notes = vx_send(install, "releaseNotesURL", NULL, 0, NULL);
  CHECK(vx_kind_of(notes) == VX_NIL, "absent release notes came back");

  /* Differs from the accepted arguments only in the first slot, so the exception can only be about
     the id. */
  vx_value *without_id[] = {nil, name, publisher, nil, nil, icon, version, nil, url};
  vx_value *raised = made_by("VXPluginInstallInfo", install_selector, without_id, 9, NULL);
  CHECK(vx_kind_of(raised) == VX_EXCEPTION && strcmp(vx_exception_name(raised), "NSInvalidArgumentException") == 0,
        "a nil id did not raise");
  /* The exception's name is shared by many faults; the reason shows which argument was meant. */
  CHECK(strstr(vx_exception_reason(raised), "identifier") != NULL, "the reason does not name the argument");

  vx_value *installed = vx_string("2.0");
  vx_value *incompatible = vx_bool(1);
  vx_value *update_args[] = {name, publisher, nil, nil, icon, installed, version, incompatible, nil, url};
  vx_value *update = made_by("VXPluginUpdateInfo", update_selector, update_args, 10, NULL);
  CHECK(vx_kind_of(update) == VX_OBJECT, "no update info");
  CHECK(answers_text(update, "humanReadableUpdateVersion", "2.1"), "wrong update version");
  vx_value *flag = vx_send(update, "isInstalledVersionIncompatible", NULL, 0, NULL);
  CHECK(vx_bool_value(flag), "the incompatibility flag was lost");
  vx_value *fallback = vx_send(update, "fallbackIcon", NULL, 0, NULL);
  /* Compares identity, not looks: an equal copy of the icon would not pass. */
  CHECK(vx_identical(fallback, icon), "not the fallback icon given");

  /* Again one change from the accepted list: the last slot, the bundle address, is nil. */
  vx_value *without_bundle[] = {name, publisher, nil, nil, icon, installed, version, incompatible, nil, nil};
  vx_value *refused = made_by("VXPluginUpdateInfo", update_selector, without_bundle, 10, NULL);
  CHECK(vx_kind_of(refused) == VX_EXCEPTION, "a nil bundle address did not raise");

  /* Each value is listed under each variable that received it. The fallback is the same object as
     the icon, yet it came back from its own call and is released for itself. */
  vx_value *all[] = {image_class, icon, url_class, address, url, id, name, publisher, version, nil, install,
                       read_id, notes, raised, installed, incompatible, update, flag, fallback, refused};
  for (size_t i = 0; i < sizeof all / sizeof all[0]; ++i) vx_release(all[i]);
  return 0;
}
