/*
 * Exercises tab previews and the overview's item, grid and tile by class name. A still preview and
 * an item have properties set and read back, including values that must be refused. A second
 * preview with automatic refresh is put in a window, and the caller's virtual clock is moved in
 * steps while a C delegate counts how often it is asked for a screenshot. Since nothing waits for
 * real time, the counts can be exact.
 */
#include "previews_scenario.h"

#include <dlfcn.h>
#include <stdint.h>
#include <string.h>

#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/ScenarioCheck.h"
#include "testsupport/ScenarioValues.h"

/* Delegate for the first preview, which does not refresh by itself; its answer is that there is no
   picture. */
static vx_value *no_screenshot(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  (void)context;
  (void)selector;
  (void)args;
  (void)nargs;
  return vx_nil();
}

/* A rectangle crosses the bridge as an array of four numbers: x, y, width, height. The array and
   its numbers are kept, so callers release nothing. */
static vx_value *rect(double x, double y, double width, double height) {
  vx_value *values[] = {keep(vx_double(x)), keep(vx_double(y)), keep(vx_double(width)), keep(vx_double(height))};
  return keep(vx_array(values, 4));
}

struct screenshots {
  int asked;
  /* Counts questions that did not name the refreshing preview's own context. */
  int wrong_context;
};

/* Answers a 1600 x 900 screenshot and counts the questions. */
static vx_value *screenshot(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  struct screenshots *heard = context;
  (void)selector;
  /* The context ID is the second of two arguments. With any other number the pointer stays NULL,
     and the question counts as one with a wrong context. */
  const char *context_id = nargs == 2 ? vx_string_value(args[1]) : NULL;
  if (context_id == NULL || strcmp(context_id, "session-2") != 0) ++heard->wrong_context;
  ++heard->asked;
  vx_value *size[] = {keep(vx_double(1600)), keep(vx_double(900))};
  vx_value *size_args[] = {keep(vx_array(size, 2))};
  /* The image is not kept, unlike the size values: as the callback's answer it passes to whoever
     asked. */
  return vx_send(keep(vx_class("NSImage")), "initWithSize:", size_args, 1, NULL);
}

int previews_scenario(const char *framework_library, void (*advance_clock)(double seconds), char *failure,
                      size_t failure_size) {
  owned_count = 0;
  CHECK(dlopen(framework_library, RTLD_NOW | RTLD_GLOBAL) != NULL, "dlopen: %s", dlerror());

  /* No automatic screenshots, so the interval of 2 seconds plays no part for this preview. */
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
  /* The largest size allowed. The refused 7 that follows must leave this value standing. */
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
  /* Here a value of the wrong type is not refused with an exception: the red set before is gone
     and the colour reads as nil. */
  send(item, "setColor:", keep(vx_string("red")));
  CHECK(vx_kind_of(send(item, "color", NULL)) == VX_NIL, "a text was kept as a colour");

  vx_value *window_args[] = {rect(0, 0, 600, 400), keep(vx_uint(15)), keep(vx_uint(2)), keep(vx_bool(0))};
  vx_value *window = sendv(keep(vx_class("NSWindow")), "initWithContentRect:styleMask:backing:defer:", window_args, 4);
  /* The context ID must match the text the screenshot callback compares with. */
  vx_value *refreshing_args[] = {keep(vx_string("session-2")), keep(vx_bool(1)), keep(vx_double(2))};
  vx_value *refreshing = sendv(keep(vx_class("VXTabPreviewViewController")),
                               "initWithContextID:automaticallyUpdateScreenshot:refreshInterval:", refreshing_args, 3);
  struct screenshots heard = {0, 0};
  vx_value *screenshots = keep(vx_foreign_object(protocols, 1, screenshot, &heard));
  send(refreshing, "setDelegate:", screenshots);
  /* The view has to be in a window on screen, as a preview that is not visible does not refresh. */
  send(send(window, "contentView", NULL), "addSubview:", send(refreshing, "view", NULL));
  send(window, "makeKeyAndOrderFront:", keep(vx_nil()));
  /* The interval is 2 seconds. At 1.9 there is no question yet, and the next 0.1 brings the first.
     Four more seconds pass the marks at 4 and 6, which makes three. */
  advance_clock(1.9);
  CHECK(heard.asked == 0, "the delegate was asked before one interval");
  advance_clock(0.1);
  CHECK(heard.asked == 1, "the delegate was asked %d times after one interval", heard.asked);
  advance_clock(4);
  CHECK(heard.asked == 3 && heard.wrong_context == 0, "%d questions, %d with another context", heard.asked,
        heard.wrong_context);
  CHECK(vx_kind_of(send(refreshing, "image", NULL)) == VX_OBJECT, "the screenshot is not shown");
  send(window, "orderOut:", keep(vx_nil()));
  /* Four seconds would bring two more questions if the window were still shown; the count must
     stay at 3. */
  advance_clock(4);
  CHECK(heard.asked == 3, "a hidden preview kept refreshing");

  /* Looked up with its module in front, and the class must report the same qualified name back. */
  vx_value *grid = send(keep(vx_class("CorvixNativeUI.VXOverviewCollectionView")), "initWithFrame:", rect(0, 0, 400, 300));
  CHECK(strcmp(vx_class_name(grid), "CorvixNativeUI.VXOverviewCollectionView") == 0, "the grid is of class %s",
        vx_class_name(grid));
  /* The largest 64-bit integer is NSNotFound, which here means no item has been clicked. */
  CHECK(vx_int_value(send(grid, "clickedItemIndex", NULL)) == INT64_MAX, "a new grid has a clicked item");
  /* Made in two steps, alloc and then init, and the variable moves on to what init returned. */
  vx_value *nib = send(keep(vx_class("NSNib")), "alloc", NULL);
  vx_value *nib_args[] = {keep(vx_string("VXOverviewCollectionViewItem")), keep(vx_nil())};
  nib = sendv(nib, "initWithNibNamed:bundle:", nib_args, 2);
  CHECK(vx_kind_of(nib) == VX_OBJECT, "the tile's interface file is missing");
  /* An out parameter: the reference starts with nil, and the call below puts the array of
     top-level objects into it. */
  vx_value *objects = keep(vx_reference(vx_nil()));
  vx_value *instantiate_args[] = {keep(vx_nil()), objects};
  CHECK(vx_bool_value(sendv(nib, "instantiateWithOwner:topLevelObjects:", instantiate_args, 2)), "no tile was made");
  /* The tile is taken from the first place among the top-level objects; the class check that
     follows catches another order. */
  vx_value *tile = keep(vx_item(keep(vx_reference_value(objects)), 0));
  CHECK(strcmp(vx_class_name(tile), "CorvixNativeUI.VXOverviewCollectionViewItem") == 0, "the tile is of class %s",
        vx_class_name(tile));
  CHECK(vx_kind_of(send(tile, "pillView", NULL)) == VX_OBJECT, "the tile has no pill");
  send(tile, "setSelected:", keep(vx_bool(1)));
  CHECK(vx_bool_value(send(tile, "isSelected", NULL)), "the tile is not selected");

  release_kept();
  return 0;
}
