/*
 * Checks through the bridge that the web view, its browser subclass and the browser controller can
 * be made by class name and behave as they are set. The entry function loads the library first,
 * because the classes can be looked up only once it is in the process. It then runs the checks in
 * `scenario` and releases the kept values whatever status comes back. The find is answered through
 * a block, which writes to a `find_answer` that `wait_for` watches while it turns the run loop.
 */
#include "framework_web_view_scenario.h"

#include <dlfcn.h>
#include <math.h>
#include <string.h>
#include <time.h>

#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/ScenarioCheck.h"
#include "testsupport/ScenarioValues.h"

struct find_answer {
  int calls;
  int found;
};

/* Receives the block call of the find, which comes without a selector and with the found flag as
   its one argument. Counting the calls lets the scenario tell a single answer from none or
   several. */
static vx_value *find_completion(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  struct find_answer *answer = context;
  if (selector == NULL && nargs == 1) {
    ++answer->calls;
    answer->found = vx_bool_value(args[0]);
  }
  return NULL;
}

/* Turns the main run loop until the find has answered, for at most about 20 seconds. */
static void wait_for(const struct find_answer *answer) {
  vx_value *loop = send(keep(vx_class("NSRunLoop")), "mainRunLoop", NULL);
  vx_value *mode = keep(vx_string("kCFRunLoopDefaultMode"));
  /* A pass waits at most about 0.01 s, so 2000 passes make about 20 s. An answer that is already
     there skips the loop. */
  for (int pass = 0; pass < 2000 && answer->calls == 0; ++pass) {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    /* Subtracting 978307200 turns Unix seconds into seconds since 1 January 2001, the reference
       date of Cocoa dates. */
    vx_value *args[] = {mode, vx_date((double)now.tv_sec + now.tv_nsec / 1e9 - 978307200.0 + 0.01)};
    /* The result and the date are released on each pass instead of being kept, as up to 2000 of
       each would pile up. */
    vx_release(vx_send(loop, "runMode:beforeDate:", args, 2, NULL));
    vx_release(args[1]);
  }
}

static vx_value *make_view(const char *class_name) {
  vx_value *rect[] = {keep(vx_double(0)), keep(vx_double(0)), keep(vx_double(200)), keep(vx_double(100))};
  vx_value *args[] = {keep(vx_array(rect, 4)), keep(vx_nil())};
  return sendv(keep(vx_class(class_name)), "initWithFrame:configuration:", args, 2);
}

static int is_kind_of(vx_value *object, const char *class_name) {
  return vx_bool_value(send(object, "isKindOfClass:", keep(vx_class(class_name))));
}

static int scenario(char *failure, size_t failure_size) {
  vx_value *view = make_view("VXWebView");
  CHECK(vx_kind_of(view) == VX_OBJECT && strcmp(vx_class_name(view), "VXWebView") == 0, "no VXWebView");
  CHECK(is_kind_of(view, "WKWebView"), "a VXWebView is not a WKWebView");
  vx_value *browser = make_view("VXWebBrowserView");
  CHECK(vx_kind_of(browser) == VX_OBJECT && is_kind_of(browser, "VXWebView"), "a VXWebBrowserView is not a VXWebView");
  CHECK(vx_kind_of(send(keep(vx_class("VXWebBrowserView")), "initWithCoder:", keep(vx_nil()))) == VX_NIL,
        "an archived browser view was read");
  vx_value *controller = send(keep(vx_class("VXWebBrowserController")), "new", NULL);
  CHECK(vx_kind_of(controller) == VX_OBJECT && strcmp(vx_class_name(controller), "VXWebBrowserController") == 0,
        "no VXWebBrowserController");

  send(view, "setFocusOnAnyMouseDown:", keep(vx_bool(1)));
  CHECK(vx_bool_value(send(view, "focusOnRightMouseDown", NULL)), "the right flag did not follow");
  /* With nil as the list of exceptions, all 24 known identifiers are hidden. Excepting only Copy
     further down leaves 23. */
  send(view, "hideAllKnownMenuItemsExcept:", keep(vx_nil()));
  CHECK(vx_count(send(view, "menuIdentifiersToHide", NULL)) == 24, "nil did not keep nothing");
  /* Only the string survives from this list: the number 5 and the nil are dropped, so one
     identifier remains. */
  vx_value *mixed[] = {keep(vx_string("WKMenuItemIdentifierCopy")), keep(vx_int(5)), keep(vx_nil())};
  send(view, "setMenuIdentifiersToHide:", keep(vx_array(mixed, 3)));
  vx_value *hidden = send(view, "menuIdentifiersToHide", NULL);
  CHECK(vx_count(hidden) == 1 && strcmp(vx_string_value(keep(vx_item(hidden, 0))), "WKMenuItemIdentifierCopy") == 0,
        "entries that are not strings were kept");
  send(view, "hideAllKnownMenuItemsExcept:", keep(vx_array(mixed, 3)));
  CHECK(vx_count(send(view, "menuIdentifiersToHide", NULL)) == 23, "the kept identifier was hidden");

  CHECK(vx_bool_value(send(view, "isPageZoomSupported", NULL)), "page zoom is not supported");
  /* The zoom must still be 1.0 after all four, which also fixes the start for zoomIn: one step
     goes from 1 to 4/3. */
  const double refused[] = {NAN, 0, -1, INFINITY};
  for (size_t i = 0; i < sizeof refused / sizeof refused[0]; ++i) send(view, "setSafePageZoom:", keep(vx_double(refused[i])));
  CHECK(vx_double_value(send(view, "safePageZoom", NULL)) == 1.0, "a refused zoom was taken");
  send(view, "zoomIn", NULL);
  CHECK(fabs(vx_double_value(send(view, "safePageZoom", NULL)) - 1.3333333333) < 1e-9, "zoom in did not take the large step");

  /* `found` starts at 1 so that only a real NO from the block can clear it. */
  struct find_answer answer = {0, 1};
  vx_value *find_args[] = {keep(vx_string("absent")), keep(vx_bool(0)), keep(vx_bool(0)), keep(vx_bool(1)),
                           keep(vx_block(find_completion, &answer))};
  sendv(view, "findString:backwards:caseSensitive:wraps:completion:", find_args, 5);
  wait_for(&answer);
  CHECK(answer.calls == 1 && !answer.found, "the find did not answer NO once");
  CHECK(vx_kind_of(send(view, "takeSnapshotWithTimeout:", keep(vx_double(0)))) == VX_NIL, "a snapshot without time gave an image");
  return 0;
}

int framework_web_view_scenario(const char *framework_library, char *failure, size_t failure_size) {
  owned_count = 0;
  CHECK(dlopen(framework_library, RTLD_NOW | RTLD_GLOBAL) != NULL, "dlopen: %s", dlerror());
  const int status = scenario(failure, failure_size);
  release_kept();
  return status;
}
