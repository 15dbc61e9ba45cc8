/*
 * Runs one window sheet from beginning to end, then tries a system sheet without parameters, and
 * finally passes settings through a tooltip manager and measures a text. Two foreign delegates
 * write what they hear into one struct on the scenario's stack, which the checks read after the
 * call that should have triggered them. The steps depend on each other: the same view hosts the
 * sheet, is offered to the system sheet and carries the tooltip. No library is loaded here, so the
 * classes must already be registered in the process.
 */
#include "native_api_scenario.h"

#include <stdio.h>
#include <string.h>

#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/ScenarioCheck.h"
#include "testsupport/ScenarioValues.h"

/* What the foreign delegates heard. */
struct heard {
  /* Holds a reference of its own, taken by sheet_delegate and released by the scenario once the
     view has been compared. */
  vx_value *visible_view;
  char ended_selector[64];
  long long ended_code;
  unsigned long long ended_context;
};

static vx_value *sheet_delegate(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  struct heard *heard = context;
  /* The arguments belong to the caller of the callback, so the view is retained to remain valid
     after the return. */
  if (selector != NULL && strcmp(selector, "hv_systemRequestsVisibilityForView:") == 0 && nargs == 1)
    heard->visible_view = vx_retain(args[0]);
  return NULL;
}

static vx_value *modal_delegate(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  struct heard *heard = context;
  /* The selector is chosen by whoever begins the sheet, so any message with three arguments is
     recorded and the scenario compares the name afterwards. The arguments are the sheet, the
     return code and the context, which is why reading starts at index 1. */
  if (selector != NULL && nargs == 3) {
    /* A selector longer than 63 characters would be cut, but the buffer stays terminated for the
       later strcmp. */
    snprintf(heard->ended_selector, sizeof heard->ended_selector, "%s", selector);
    heard->ended_code = (long long)vx_int_value(args[1]);
    heard->ended_context = (unsigned long long)vx_uint_value(args[2]);
  }
  return NULL;
}

/* Builds the four-number array, in the order x, y, width, height, that the bridge takes for a
   rectangle. The array and its numbers are kept, so callers can nest the call without releasing
   anything. */
static vx_value *rect(double x, double y, double width, double height) {
  vx_value *numbers[] = {keep(vx_double(x)), keep(vx_double(y)), keep(vx_double(width)), keep(vx_double(height))};
  return keep(vx_array(numbers, 4));
}

int native_api_scenario(char *failure, size_t failure_size) {
  owned_count = 0;
  struct heard heard = {0};

  vx_value *window_args[] = {rect(0, 0, 600, 400), keep(vx_uint(15)), keep(vx_uint(2)), keep(vx_bool(0))};
  vx_value *window = sendv(keep(vx_class("NSWindow")), "initWithContentRect:styleMask:backing:defer:", window_args, 4);
  vx_value *view = send(keep(vx_class("NSView")), "initWithFrame:", rect(0, 0, 300, 400));
  send(send(window, "contentView", NULL), "addSubview:", view);

  const char *delegate_protocols[] = {"HVWindowSheetControllerDelegate"};
  vx_value *delegate = keep(vx_foreign_object(delegate_protocols, 1, sheet_delegate, &heard));
  /* The modal delegate declares no protocol, because it is addressed by the selector handed over
     in begin_args. */
  vx_value *modal = keep(vx_foreign_object(NULL, 0, modal_delegate, &heard));
  vx_value *init_args[] = {window, delegate};
  vx_value *controller = sendv(keep(vx_class("HVWindowSheetController")), "initWithWindow:delegate:", init_args, 2);
  CHECK(strcmp(vx_class_name(controller), "HVWindowSheetController") == 0, "no sheet controller: %s", vx_class_name(controller));

  vx_value *sheet = send(keep(vx_class("NSWindow")), "new", NULL);
  vx_value *begin_args[] = {sheet, view, modal, keep(vx_string("sheetDone:code:context:")), keep(vx_uint(77))};
  vx_value *begun = sendv(controller, "beginSheet:modalForView:modalDelegate:didEndSelector:contextInfo:", begin_args, 5);
  CHECK(vx_kind_of(begun) != VX_EXCEPTION, "beginning the sheet raised %s", vx_exception_reason(begun));
  CHECK(vx_bool_value(send(controller, "isSheetAttachedToView:", view)), "the view has no sheet");
  /* The sheet's parent is an overlay window put in by the controller, not the window given to
     initWithWindow:delegate:. */
  vx_value *overlay = send(sheet, "sheetParent", NULL);
  CHECK(strcmp(vx_class_name(overlay), "HVWSCOverlayWindow") == 0, "the sheet sits on a %s", vx_class_name(overlay));

  /* Ordering the overlay to the front is what makes the controller ask its delegate to show the
     view. */
  send(overlay, "makeKeyAndOrderFront:", keep(vx_nil()));
  CHECK(heard.visible_view != NULL && vx_identical(heard.visible_view, view), "the delegate was not asked to show the view");
  vx_release(heard.visible_view);

  vx_value *end_args[] = {sheet, keep(vx_int(3))};
  /* The sheet is ended through the application, not the controller. Code 3 comes from this call
     and context 77 from begin_args, so the modal delegate has to receive one value from each end. */
  sendv(send(keep(vx_class("NSApplication")), "sharedApplication", NULL), "endSheet:returnCode:", end_args, 2);
  CHECK(strcmp(heard.ended_selector, "sheetDone:code:context:") == 0, "the modal delegate heard \"%s\"", heard.ended_selector);
  CHECK(heard.ended_code == 3 && heard.ended_context == 77, "the end came with code %lld and context %llu", heard.ended_code,
        heard.ended_context);
  CHECK(!vx_bool_value(send(controller, "isSheetAttachedToView:", view)), "the record outlived the sheet");

  vx_value *system_args[] = {view, view, keep(vx_array(NULL, 0))};
  vx_value *refused = sendv(controller, "beginSystemSheet:modalForView:withParameters:", system_args, 3);
  CHECK(vx_kind_of(refused) != VX_EXCEPTION, "a panel of no row raised");
  /* This count of zero also relies on the first sheet's record having gone when that sheet ended. */
  CHECK(vx_count(send(controller, "viewsWithAttachedSheets", NULL)) == 0, "a panel of no row was begun");

  vx_value *manager = send(keep(vx_class("HVTooltipManager")), "new", NULL);
  send(view, "setIdentifier:", keep(vx_string("host")));
  vx_value *tooltip_args[] = {keep(vx_string("Host")), keep(vx_string("The computer to reach.")), keep(vx_nil()), view};
  vx_value *tooltip = sendv(manager, "addTooltipWithTitle:content:footer:forView:", tooltip_args, 4);
  CHECK(strcmp(vx_class_name(tooltip), "HVTooltip") == 0, "no tooltip: %s", vx_class_name(tooltip));
  /* The delay is changed after the tooltip was added, so the check shows that the manager passes
     it on to existing tooltips. 0.25 is exact in binary, which makes the comparison with == sound. */
  send(manager, "setShowDelay:", keep(vx_double(0.25)));
  CHECK(vx_double_value(send(tooltip, "showDelay", NULL)) == 0.25, "the manager's delay did not reach its tooltip");
  send(manager, "setIsEnabled:", keep(vx_bool(0)));
  CHECK(!vx_bool_value(send(tooltip, "isEnabled", NULL)), "the manager's switch did not reach its tooltip");
  send(manager, "removeTooltipForView:", view);

  vx_value *font = send(keep(vx_class("NSFont")), "systemFontOfSize:", keep(vx_double(11)));
  vx_value *size_args[] = {keep(vx_string("Remote desktop")), keep(vx_double(200)), font};
  vx_value *size = sendv(keep(vx_class("HVTooltipViewController")), "sizeForText:withWidth:andFont:", size_args, 3);
  CHECK(vx_count(size) == 2, "the size is not a size");
  /* A size comes back as an array of width and height. The width must equal the 200 passed in,
     while the height depends on the font and need just be positive. */
  CHECK(vx_double_value(keep(vx_item(size, 0))) == 200 && vx_double_value(keep(vx_item(size, 1))) > 0,
        "the text did not measure at the given width");

  release_kept();
  return 0;
}
