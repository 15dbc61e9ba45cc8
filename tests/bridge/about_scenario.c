/*
 * Drives the About window through the bridge: a C callback acts as localizer, one blank image
 * serves as every logo, and a one-entry array as the credits. The resources object built from
 * these is passed to the window controller with two shared objects, and the window's texts are
 * then compared with what the callback returns. The framework has to be loaded first, because its
 * classes are looked up by name.
 */
#include "about_scenario.h"

#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/ScenarioCheck.h"
#include "testsupport/ScenarioValues.h"

static const char resources_selector[] =
    "initWithThirdPartyCredits:logoImage:logoImageDark:alternateLogoImage:alternateLogoImageDark:";

/* Answers every key as given. */
static vx_value *localizer_call(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  (void)context;
  (void)selector;
  /* Echoing the key makes each expected text the key itself, so the title check can look for
     "About %@" with its placeholder unfilled. A call without arguments gets nil, as args[0] would
     not exist. */
  return nargs > 0 ? vx_string(vx_string_value(args[0])) : vx_nil();
}

int about_scenario(const char *framework_library, char *failure, size_t failure_size) {
  owned_count = 0;
  /* RTLD_NOW turns an unresolved symbol into a failure here, where dlerror can name it, not at
     some later call. */
  CHECK(dlopen(framework_library, RTLD_NOW | RTLD_GLOBAL) != NULL, "dlopen: %s", dlerror());
  vx_value *localizer = keep(vx_foreign_object((const char *[]){"VXLocalizer"}, 1, localizer_call, NULL));
  vx_value *logo = send(keep(vx_class("NSImage")), "new", NULL);
  vx_value *credits = keep(vx_array((vx_value *[]){keep(vx_string("Some library"))}, 1));
  vx_value *resources_args[] = {credits, logo, logo, logo, logo};
  vx_value *resources = keep(made_by("VXAboutWindowControllerResources", resources_selector, resources_args, 5, NULL));
  CHECK(vx_kind_of(resources) == VX_OBJECT, "no About resources");
  CHECK(vx_count(send(resources, "thirdPartyCredits", NULL)) == 1, "the credits did not come back");

  vx_value *info = send(keep(vx_class("VXCorvixAppBundleInfo")), "shared", NULL);
  vx_value *simulator = send(keep(vx_class("VXCrashSimulator")), "shared", NULL);
  vx_value *controller_args[] = {localizer, info, simulator, resources};
  vx_value *controller = keep(made_by("VXAboutWindowController", "initWithLocalizer:appBundleInfo:crashSimulator:resources:",
                                      controller_args, 4, NULL));
  CHECK(vx_kind_of(controller) == VX_OBJECT, "no About window controller");
  CHECK(answers_text(controller, "windowNibName", "VXAboutWindow"), "the controller names another interface file");
  /* Asking for the window loads the interface file, so this comes before the title and the button
     are read. */
  vx_value *window = send(controller, "window", NULL);
  CHECK(vx_kind_of(window) == VX_OBJECT, "the interface file made no window");
  CHECK(answers_text(window, "title", "About %@"), "the title did not come from the localizer");
  CHECK(answers_text(send(controller, "buttonWebsite", NULL), "title", "Website"), "the Website button is untitled");

  vx_value *nil = keep(vx_nil());
  /* Only the third argument differs from the accepted list above, which ties the exception to the
     nil logoImageDark. */
  vx_value *bad_args[] = {credits, logo, nil, logo, logo};
  vx_value *refused = keep(made_by("VXAboutWindowControllerResources", resources_selector, bad_args, 5, NULL));
  CHECK(vx_kind_of(refused) == VX_EXCEPTION && strcmp(vx_exception_name(refused), "NSInvalidArgumentException") == 0,
        "a nil logo was taken");

  release_kept();
  return 0;
}
