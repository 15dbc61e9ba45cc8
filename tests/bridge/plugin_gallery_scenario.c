/*
 * Drives the plug-in gallery and the install sheets by class and selector name, with C callbacks
 * playing the localizer, the logger and the delegate. It first sees a gallery without a logger
 * refused, then puts a valid gallery's view in a window and turns the run loop until the page has
 * asked its question. The two sides meet in one counter on the scenario's stack, which the
 * delegate callback raises and the waiting loop reads. An install info made afterwards feeds the
 * sheets.
 */
#include "plugin_gallery_scenario.h"

#include <dlfcn.h>
#include <string.h>
#include <time.h>

#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/ScenarioCheck.h"
#include "testsupport/ScenarioValues.h"

/* Answers with a new string holding the first argument's text, so a text the framework looks up
   comes back untranslated, whichever selector asked. A message without arguments gets nil. */
static vx_value *localizer_call(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  (void)context;
  (void)selector;
  return nargs > 0 ? vx_string(vx_string_value(args[0])) : vx_nil();
}

/* Takes any message and answers nil, so what the framework logs has no effect on the outcome. */
static vx_value *quiet_call(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  (void)context;
  (void)selector;
  (void)args;
  (void)nargs;
  return vx_nil();
}

/* The managed program's delegate: how often the page's start asked it for the installed plug-ins. */
static vx_value *delegate_call(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  /* The context is the address of the scenario's counter, given when the delegate was made. */
  int *asked = context;
  (void)args;
  (void)nargs;
  /* Only this question counts. The empty array means no plug-ins are installed; other messages get
     nil and leave the counter alone. */
  if (strcmp(selector, "pluginGalleryViewControllerInstalledPluginInfos:") == 0) {
    ++*asked;
    return vx_array(NULL, 0);
  }
  return vx_nil();
}

/* Turns the main run loop until the delegate was asked, for at most about 30 seconds. */
static void wait_until_asked(const int *asked) {
  vx_value *loop = send(keep(vx_class("NSRunLoop")), "mainRunLoop", NULL);
  vx_value *mode = keep(vx_string("kCFRunLoopDefaultMode"));
  /* Each pass lasts at most about 0.01 seconds, so 3000 passes make about 30. Running out of
     passes is not reported here; the caller must look at the counter. */
  for (int pass = 0; pass < 3000 && *asked == 0; ++pass) {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    /* Dates here count from the start of 2001, while the clock counts from 1970, 978307200 seconds
       earlier. A clock reading of 978307210 therefore becomes 10, and the added 0.01 puts the
       limit just ahead of now. */
    vx_value *args[] = {mode, vx_date((double)now.tv_sec + now.tv_nsec / 1e9 - 978307200.0 + 0.01)};
    /* The result and the date are released in each pass instead of being kept, or thousands of
       passes would pile them up until the end. */
    vx_release(vx_send(loop, "runMode:beforeDate:", args, 2, NULL));
    vx_release(args[1]);
  }
}

static vx_value *url(const char *text) { return send(keep(vx_class("NSURL")), "URLWithString:", keep(vx_string(text))); }

/* The logger is a parameter so that the same eight arguments serve both the refused and the
   accepted gallery. An exception comes back as the returned value, so callers must check its kind. */
static vx_value *gallery_with_logger(vx_value *logger, vx_value *localizer, vx_value *icon) {
  vx_value *args[] = {logger, localizer, send(keep(vx_class("VXFileManager")), "new", NULL), icon,
                      keep(vx_string("6.1 beta")), url("https://example.com/plugins"), url("https://127.0.0.1:1/"),
                      keep(vx_bool(0))};
  return keep(made_by("VXPluginGalleryViewController",
                      "initWithLogger:localizer:fileManager:pluginFallbackIcon:appVersionString:"
                      "featuresAllPluginsWebsiteURL:pluginsBaseURL:enableURLConnectionLogging:",
                      args, 8, NULL));
}

/* The localizer comes before the logger here, the reverse of gallery_with_logger. Both are plain
   vx_value pointers, so the compiler would not notice a swap. */
static vx_value *sheet_for(vx_value *localizer, vx_value *logger, long long operation, vx_value *info) {
  vx_value *args[] = {localizer, logger, keep(vx_bool(0)), keep(vx_int(operation)), info};
  return keep(made_by("VXPluginInstallWindowController",
                      "initWithLocalizer:logger:enableURLConnectionLogging:operation:pluginInfo:", args, 5, NULL));
}

static int scenario(char *failure, size_t failure_size) {
  CHECK(vx_protocol_exists("VXPluginGalleryViewControllerDelegate"), "the delegate protocol is not registered");
  vx_value *localizer = keep(vx_foreign_object((const char *[]){"VXLocalizer"}, 1, localizer_call, NULL));
  vx_value *logger = keep(vx_foreign_object((const char *[]){"VXLogger"}, 1, quiet_call, NULL));
  vx_value *edge[] = {keep(vx_double(32)), keep(vx_double(32))};
  vx_value *icon = send(keep(vx_class("NSImage")), "initWithSize:", keep(vx_array(edge, 2)));

  /* Only the logger differs from the gallery made further down, which ties the exception to it. */
  vx_value *without_logger = gallery_with_logger(keep(vx_nil()), localizer, icon);
  CHECK(vx_kind_of(without_logger) == VX_EXCEPTION &&
            strcmp(vx_exception_name(without_logger), "NSInvalidArgumentException") == 0,
        "a gallery without a logger was made");

  int asked = 0;
  vx_value *delegate =
      keep(vx_foreign_object((const char *[]){"VXPluginGalleryViewControllerDelegate"}, 1, delegate_call, &asked));
  vx_value *gallery = gallery_with_logger(logger, localizer, icon);
  CHECK(vx_kind_of(gallery) == VX_OBJECT && strcmp(vx_class_name(gallery), "VXPluginGalleryViewController") == 0,
        "no gallery");
  /* The delegate is set before the view is first asked for, so it is in place when the page
     starts. */
  send(gallery, "setDelegate:", delegate);
  vx_value *rect[] = {keep(vx_double(0)), keep(vx_double(0)), keep(vx_double(900)), keep(vx_double(600))};
  /* Mask 15 is 1 + 2 + 4 + 8: titled, closable, miniaturizable and resizable. Backing 2 is the
     buffered store. */
  vx_value *window_args[] = {keep(vx_array(rect, 4)), keep(vx_uint(15)), keep(vx_uint(2)), keep(vx_bool(0))};
  vx_value *window = sendv(keep(vx_class("NSWindow")), "initWithContentRect:styleMask:backing:defer:", window_args, 4);
  send(window, "setContentView:", send(gallery, "view", NULL));
  CHECK(vx_bool_value(send(send(gallery, "webView", NULL), "isKindOfClass:", keep(vx_class("VXWebView")))),
        "the gallery's view holds no web view");
  wait_until_asked(&asked);
  CHECK(asked >= 1, "the page never asked the foreign delegate for the installed plug-ins");

  /* The values follow the selector's nine parts in order. Both sized icons and both addresses are
     nil, which leaves the fallback icon as the only picture. */
  vx_value *info_args[] = {keep(vx_uuid("6F9619FF-8B86-D011-B42D-00C04FC964FF")), keep(vx_string("Sync")),
                           keep(vx_string("Corvane")), keep(vx_nil()), keep(vx_nil()), icon, keep(vx_string("2.1")),
                           keep(vx_nil()), keep(vx_nil())};
  vx_value *info = keep(made_by("VXPluginInstallInfo",
                                "initWithID:Name:publisherName:smallIcon:largeIcon:fallbackIcon:humanReadableVersion:"
                                "releaseNotesURL:updateURL:",
                                info_args, 9, NULL));
  CHECK(vx_kind_of(info) == VX_OBJECT, "no install info");
  /* An unknown operation gives nil, while a missing install info raises, so the two refusals are
     told apart by kind. */
  CHECK(vx_kind_of(sheet_for(localizer, logger, 7, info)) == VX_NIL, "operation 7 made a sheet");
  vx_value *no_info = sheet_for(localizer, logger, 0, keep(vx_nil()));
  CHECK(vx_kind_of(no_info) == VX_EXCEPTION, "a sheet without an install info was made");

  vx_value *uninstall = sheet_for(localizer, logger, 3, info);
  CHECK(vx_kind_of(uninstall) == VX_OBJECT && vx_int_value(send(uninstall, "operation", NULL)) == 3, "no uninstall sheet");
  /* The kind is checked before the truth value, so an exception is not taken for an answer.
     Operation 3 offers the uninstall button and must give true; operation 0 ends in "Cancel" and
     must give false. */
  vx_value *confirmed = send(uninstall, "runAsModalSheet", NULL);
  CHECK(vx_kind_of(confirmed) != VX_EXCEPTION && vx_bool_value(confirmed), "pressing \"Yes, uninstall\" did not confirm");
  vx_value *install = sheet_for(localizer, logger, 0, info);
  vx_value *declined = send(install, "runAsModalSheet", NULL);
  CHECK(vx_kind_of(declined) != VX_EXCEPTION && !vx_bool_value(declined), "pressing \"Cancel\" confirmed the install");
  send(window, "orderOut:", keep(vx_nil()));
  return 0;
}

int plugin_gallery_scenario(const char *framework_library, char *failure, size_t failure_size) {
  owned_count = 0;
  /* The library has to be loaded before the first class or protocol is looked up by name. */
  CHECK(dlopen(framework_library, RTLD_NOW | RTLD_GLOBAL) != NULL, "dlopen: %s", dlerror());
  /* The checks sit in a function of their own so that release_kept runs after a failed check as
     well as after success. */
  const int status = scenario(failure, failure_size);
  release_kept();
  return status;
}
