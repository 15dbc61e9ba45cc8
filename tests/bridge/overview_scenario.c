/*
 * Loads the framework and then exercises two of its controllers, with C callbacks serving as their
 * delegates. Control goes out through `send` and comes back in through the callbacks, which write
 * into one `heard` record on the runner's stack; the checks read that record afterwards. The
 * library must be loaded before a class is looked up by name, and a delegate must be set before
 * the action that should reach it.
 */
#include "overview_scenario.h"

#include <dlfcn.h>
#include <string.h>

#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/ScenarioCheck.h"
#include "testsupport/ScenarioValues.h"

/* What both delegates record: `zoom` is the last level reported and `custom` the flag of the last
   sort, while the other three count calls. */
struct heard {
  double zoom;
  int zooms;
  int searches;
  int sorts;
  int custom;
};

/* Matches on selector and argument count before it reads args[1] as the new level, so a call of
   another shape leaves the record unchanged. */
static vx_value *grid_delegate(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  struct heard *heard = context;
  if (strcmp(selector, "overviewCollectionViewController:didChangeZoomLevel:") == 0 && nargs == 2) {
    heard->zoom = vx_double_value(args[1]);
    ++heard->zooms;
  }
  return NULL;
}

/* The sort selector has three parts, so args[1] belongs to `usingCustomSort:`. */
static vx_value *bar_delegate(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  struct heard *heard = context;
  if (strcmp(selector, "mainTouchBarControllerDidTriggerSearch:") == 0) ++heard->searches;
  if (strcmp(selector, "mainTouchBarControllerSort:usingCustomSort:applyToSubfolders:") == 0 && nargs == 3) {
    ++heard->sorts;
    heard->custom = vx_bool_value(args[1]);
  }
  return NULL;
}

/* Answers every key as its own translation. */
static vx_value *localize(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  (void)context;
  (void)selector;
  /* Builds a fresh value from the key's text rather than handing the argument itself back, and
     answers NULL when no key came. */
  return nargs >= 1 ? vx_string(vx_string_value(args[0])) : NULL;
}

/* The size crosses the bridge as an array of two doubles, width first; the height is fixed at 10. */
static vx_value *image(double width) {
  vx_value *size[] = {keep(vx_double(width)), keep(vx_double(10))};
  vx_value *args[] = {keep(vx_array(size, 2))};
  return sendv(keep(vx_class("NSImage")), "initWithSize:", args, 1);
}

int overview_scenario(const char *framework_library, char *failure, size_t failure_size) {
  owned_count = 0;
  /* RTLD_NOW resolves undefined functions during the load, so a missing one shows up here rather
     than in a later call. */
  CHECK(dlopen(framework_library, RTLD_NOW | RTLD_GLOBAL) != NULL, "dlopen: %s", dlerror());
  /* Both delegates get this address as their context, so the record has to outlive their calls. */
  struct heard heard = {0, 0, 0, 0, 0};

  vx_value *grid = send(keep(vx_class("VXOverviewCollectionViewController")), "init", NULL);
  CHECK(vx_kind_of(grid) == VX_OBJECT, "no grid controller was made");
  const char *grid_protocols[] = {"VXOverviewCollectionViewControllerDelegate"};
  send(grid, "setDelegate:", keep(vx_foreign_object(grid_protocols, 1, grid_delegate, &heard)));
  /* The answer is dropped: a Cocoa view controller loads its view when first asked for it, and the
     slider is fetched further down. */
  send(grid, "view", NULL);
  vx_value *items[] = {send(keep(vx_class("VXOverviewItem")), "init", NULL),
                       send(keep(vx_class("VXOverviewItem")), "init", NULL)};
  send(grid, "setItems:", keep(vx_array(items, 2)));
  CHECK(vx_count(send(grid, "items", NULL)) == 2, "the grid did not keep its two items");
  /* An exception raised by the setter reaches C as a value of kind VX_EXCEPTION, so a refusal is
     tested like an ordinary answer. */
  vx_value *not_items[] = {keep(vx_string("tile"))};
  CHECK(vx_kind_of(send(grid, "setItems:", keep(vx_array(not_items, 1)))) == VX_EXCEPTION, "a text was taken as an item");
  vx_value *slider = send(grid, "sliderZoom", NULL);
  send(slider, "setDoubleValue:", keep(vx_double(0.5)));
  /* Setting a control's value in code does not fire its action in AppKit, so the action is sent by
     hand with the slider as its sender. */
  send(grid, "sliderZoom_action:", slider);
  /* 0.5 has an exact binary form, so it can be compared with == after its way through slider and
     delegate. */
  CHECK(heard.zooms == 1 && heard.zoom == 0.5, "the delegate heard %d zooms, the last %f", heard.zooms, heard.zoom);
  CHECK(!vx_bool_value(send(grid, "automaticallyAdjustZoomLevel", NULL)), "the slider left automatic zoom on");

  vx_value *images[9];
  for (int i = 0; i < 9; ++i) images[i] = image(10 + i);
  /* The images fill the nine selector parts in order: images[0], 10 wide, is the
     favourites-enabled one and images[8], 18 wide, the screenshot one. */
  vx_value *resources = sendv(keep(vx_class("VXMainTouchBarControllerResources")),
                              "initWithShowOnlyFavoritesEnabledImage:showOnlyFavoritesDisabledImage:searchImage:"
                              "editObjectImage:deleteObjectImage:copyUsernameImage:copyPasswordImage:sortImage:"
                              "screenshotImage:",
                              images, 9);
  CHECK(vx_kind_of(resources) == VX_OBJECT, "no Touch Bar resources were made");
  const char *localizer_protocols[] = {"VXLocalizer"};
  vx_value *bar_args[] = {keep(vx_foreign_object(localizer_protocols, 1, localize, NULL)), resources};
  vx_value *bar = sendv(keep(vx_class("VXMainTouchBarController")), "initWithLocalizer:resources:", bar_args, 2);
  CHECK(vx_kind_of(bar) == VX_OBJECT, "no Touch Bar controller was made");
  const char *bar_protocols[] = {"VXMainTouchBarControllerDelegate"};
  send(bar, "setDelegate:", keep(vx_foreign_object(bar_protocols, 1, bar_delegate, &heard)));
  vx_value *touch_bar = send(bar, "touchBar", NULL);
  CHECK(vx_count(send(touch_bar, "defaultItemIdentifiers", NULL)) == 11, "the main bar has not 11 default items");
  send(bar, "touchBarItemMainSearch_action:", keep(vx_nil()));
  send(bar, "touchBarItemSortCustomSort_action:", keep(vx_nil()));
  /* `heard.custom` must be non-zero too: the custom sort action has to pass a true flag, not
     merely reach the delegate. */
  CHECK(heard.searches == 1 && heard.sorts == 1 && heard.custom, "searches %d, sorts %d", heard.searches, heard.sorts);
  vx_value *no_resources[] = {keep(vx_nil()), keep(vx_nil())};
  CHECK(vx_kind_of(sendv(keep(vx_class("VXMainTouchBarController")), "initWithLocalizer:resources:", no_resources, 2)) ==
            VX_EXCEPTION,
        "a controller without a localizer was made");

  /* The foreign delegates are among the kept values, so this comes after the last action that
     calls them. */
  release_kept();
  return 0;
}
