#include "previews_scenario.h"

#include <dlfcn.h>
#include <string.h>

#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/ScenarioCheck.h"
#include "testsupport/ScenarioValues.h"

static vx_value *no_screenshot(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  (void)context;
  (void)selector;
  (void)args;
  (void)nargs;
  return vx_nil();
}

int previews_scenario(const char *framework_library, char *failure, size_t failure_size) {
  owned_count = 0;
  CHECK(dlopen(framework_library, RTLD_NOW | RTLD_GLOBAL) != NULL, "dlopen: %s", dlerror());

  vx_value *args[] = {keep(vx_string("session-1")), keep(vx_bool(0)), keep(vx_double(2))};
  vx_value *preview = sendv(keep(vx_class("VXTabPreviewViewController")),
                            "initWithContextID:automaticallyUpdateScreenshot:refreshInterval:", args, 3);
  CHECK(vx_kind_of(preview) == VX_OBJECT, "no preview was made");
  const char *protocols[] = {"VXTabPreviewViewControllerDelegate"};
  vx_value *delegate = keep(vx_foreign_object(protocols, 1, no_screenshot, NULL));
  send(preview, "setDelegate:", delegate);
  CHECK(vx_identical(send(preview, "delegate", NULL), delegate), "the delegate did not stay");
  send(preview, "setLabel:", keep(vx_string("Web server")));
  const char *label = vx_string_value(send(preview, "label", NULL));
  CHECK(label != NULL && strcmp(label, "Web server") == 0, "the label did not stay");
  send(preview, "setSize:", keep(vx_int(2)));
  CHECK(vx_int_value(send(preview, "size", NULL)) == 2, "the size did not stay");
  vx_value *refused = send(preview, "setSize:", keep(vx_int(7)));
  CHECK(vx_kind_of(refused) == VX_EXCEPTION, "a size of 7 was taken");
  CHECK(vx_int_value(send(preview, "size", NULL)) == 2, "a refused size changed the size");

  vx_value *item = send(keep(vx_class("VXOverviewItem")), "init", NULL);
  CHECK(strcmp(vx_class_name(item), "VXOverviewItem") == 0, "the item is of class %s", vx_class_name(item));
  send(item, "setLabel:", keep(vx_string("Database")));
  send(item, "setIsLoading:", keep(vx_bool(1)));
  vx_value *red = send(keep(vx_class("NSColor")), "redColor", NULL);
  send(item, "setColor:", red);
  const char *itemLabel = vx_string_value(send(item, "label", NULL));
  CHECK(itemLabel != NULL && strcmp(itemLabel, "Database") == 0, "the item's label did not stay");
  CHECK(vx_bool_value(send(item, "isLoading", NULL)), "the item is not loading");
  CHECK(vx_kind_of(send(item, "color", NULL)) == VX_OBJECT, "the item has no colour");
  send(item, "setColor:", keep(vx_string("red")));
  CHECK(vx_kind_of(send(item, "color", NULL)) == VX_NIL, "a text was kept as a colour");

  release_kept();
  return 0;
}
