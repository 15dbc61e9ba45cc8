/*
 * Drives a web view through the C bridge, finding classes by name and sending selectors as text.
 * The framework is loaded before the first class lookup, then the steps run, and the values kept
 * along the way are released at the end. From its creation on, a single view goes through the
 * remaining steps, so the state left by one check is what the next one starts from.
 */
#include "web_view_scenario.h"

#include <dlfcn.h>
#include <math.h>
#include <string.h>
#include <time.h>

#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/ScenarioCheck.h"
#include "testsupport/ScenarioValues.h"

/* The kind is tested first, so the name is read only from a value that is an exception. */
static int is_exception(const vx_value *value, const char *name) {
  return vx_kind_of(value) == VX_EXCEPTION && strcmp(vx_exception_name(value), name) == 0;
}

/* Turns the main run loop until the page has its title, for at most about 20 seconds. */
static int wait_for_title(vx_value *view, const char *title) {
  vx_value *loop = send(keep(vx_class("NSRunLoop")), "mainRunLoop", NULL);
  vx_value *mode = keep(vx_string("kCFRunLoopDefaultMode"));
  for (int pass = 0; pass < 2000; ++pass) {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    /* The wall-clock time is shifted to the origin that vx_date counts from, plus 0.01 seconds. A
       pass with nothing to do thus ends after about 10 ms, and 2000 passes make the 20 seconds. */
    vx_value *args[] = {mode, vx_date((double)now.tv_sec + now.tv_nsec / 1e9 - 978307200.0 + 0.01)};
    /* Values made inside the loop are released within the pass instead of being kept, so they do
       not pile up over 2000 passes. */
    vx_release(vx_send(loop, "runMode:beforeDate:", args, 2, NULL));
    vx_release(args[1]);
    vx_value *current = vx_send(view, "title", NULL, 0, NULL);
    /* The title may not be a string yet, so its kind is checked before strcmp reads it. */
    const int done = vx_kind_of(current) == VX_STRING && strcmp(vx_string_value(current), title) == 0;
    vx_release(current);
    if (done) return 1;
  }
  return 0;
}

static int scenario(char *failure, size_t failure_size) {
  vx_value *options_class = keep(vx_class("VXWKWebViewDecomissionOptions"));
  CHECK(vx_kind_of(options_class) == VX_CLASS, "no class VXWKWebViewDecomissionOptions");
  /* The values alternate, so an initializer that mixed up two neighbouring switches would not read
     back as 0, 1, 0, 1. */
  vx_value *switches[] = {keep(vx_bool(0)), keep(vx_bool(1)), keep(vx_bool(0)), keep(vx_bool(1))};
  vx_value *options = sendv(options_class, "initWithNullifyUIDelegate:nullifyNavigationDelegate:stopLoading:removeUserScripts:",
                            switches, 4);
  CHECK(vx_kind_of(options) == VX_OBJECT, "the designated initializer gave no object");
  CHECK(!vx_bool_value(send(options, "nullifyUIDelegate", NULL)) && vx_bool_value(send(options, "nullifyNavigationDelegate", NULL)) &&
            !vx_bool_value(send(options, "stopLoading", NULL)) && vx_bool_value(send(options, "removeUserScripts", NULL)),
        "the switches do not read back");
  vx_value *all = send(options_class, "all", NULL);
  /* Identity is compared, not equality: asking twice must give the very same object. */
  CHECK(vx_identical(all, send(options_class, "all", NULL)), "all is not one object");
  CHECK(vx_bool_value(send(all, "stopLoading", NULL)), "all does not stop loading");

  vx_value *web_view_class = keep(vx_class("WKWebView"));
  vx_value *identifiers = send(web_view_class, "_allWKMenuItemIdentifiers", NULL);
  CHECK(vx_kind_of(identifiers) == VX_ARRAY && vx_count(identifiers) == 24, "not 24 identifiers");
  CHECK(strcmp(vx_string_value(keep(vx_item(identifiers, 0))), "WKMenuItemIdentifierCopy") == 0, "Copy is not first");
  CHECK(strcmp(vx_string_value(send(web_view_class, "_WKMenuItemIdentifierSpeechMenu", NULL)), "WKMenuItemIdentifierSpeechMenu") == 0,
        "the SpeechMenu property is wrong");

  vx_value *rect[] = {keep(vx_double(0)), keep(vx_double(0)), keep(vx_double(120)), keep(vx_double(80))};
  vx_value *view = send(web_view_class, "initWithFrame:", keep(vx_array(rect, 4)));
  CHECK(vx_kind_of(view) == VX_OBJECT, "no web view");
  CHECK(strcmp(vx_string_value(send(view, "_vx_drawsBackgroundKey", NULL)), "drawsBackground") == 0, "wrong background key");
  CHECK(vx_bool_value(send(view, "_vx_drawsBackground", NULL)), "a new view draws no background");
  /* The property name begins with an underscore, which has no capital form, so the setter is "set"
     followed by the unchanged name. */
  send(view, "set_vx_drawsBackground:", keep(vx_bool(0)));
  CHECK(!vx_bool_value(send(view, "_vx_drawsBackground", NULL)), "the background switch did not turn off");

  vx_value *load[] = {keep(vx_string("<title>loaded</title><body style='background:#00f'>")), keep(vx_nil())};
  sendv(view, "loadHTMLString:baseURL:", load, 2);
  CHECK(wait_for_title(view, "loaded"), "the page did not load");
  vx_value *snapshot = send(view, "vx_takeSnapshotWithTimeout:", keep(vx_double(10)));
  CHECK(vx_kind_of(snapshot) == VX_OBJECT && strcmp(vx_class_name(snapshot), "NSImage") == 0, "no snapshot image");
  /* NAN compares false with every number, so a test such as "timeout <= 0" alone would let it
     through. */
  const double no_time[] = {0, -5, NAN};
  for (size_t i = 0; i < sizeof no_time / sizeof no_time[0]; ++i)
    CHECK(vx_kind_of(send(view, "vx_takeSnapshotWithTimeout:", keep(vx_double(no_time[i])))) == VX_NIL,
          "a snapshot without time gave an image");

  CHECK(vx_kind_of(send(view, "vx_decomissionWithOptions:", keep(vx_nil()))) == VX_NIL, "nil options failed");
  /* The failed send comes back as a value of kind VX_EXCEPTION, which C code can inspect without
     any unwinding. */
  CHECK(is_exception(send(view, "vx_decomissionWithOption:", options), "NSInvalidArgumentException"),
        "a misspelt selector was answered");
  /* The view is taken out of service twice, with chosen options and then without any; the checks
     below hold for the state after both. */
  send(view, "vx_decomissionWithOptions:", options);
  send(view, "vx_decomission", NULL);
  CHECK(vx_kind_of(send(view, "navigationDelegate", NULL)) == VX_NIL, "a navigation delegate is left");
  CHECK(!vx_bool_value(send(view, "isLoading", NULL)), "the view is loading");
  return 0;
}

int web_view_scenario(const char *framework_library, char *failure, size_t failure_size) {
  owned_count = 0;
  CHECK(dlopen(framework_library, RTLD_NOW | RTLD_GLOBAL) != NULL, "dlopen: %s", dlerror());
  const int status = scenario(failure, failure_size);
  /* Reached after a failed scenario too, since that returns its status here. */
  release_kept();
  return status;
}
