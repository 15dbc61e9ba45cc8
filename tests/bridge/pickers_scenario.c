/*
 * Tests three pickers whose delegates are C callbacks: a colour well, a colour row for menus and a
 * font popover. The callbacks count into one `heard` record, and the runner compares the counts
 * after each step, so a step that reports too much fails as well as one that reports nothing. The
 * colour panel, the font manager and the font popover are shared objects, so the runner
 * deactivates the well and detaches the popover's delegate once it is done with them.
 */
#include "pickers_scenario.h"

#include <dlfcn.h>
#include <string.h>

#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/ScenarioCheck.h"
#include "testsupport/ScenarioValues.h"

/* One counter for each delegate; they start at 0 and are not reset between steps, so the checks
   compare running totals. */
struct heard {
  int colours;
  int asks;
  int fonts;
};

static vx_value *well_delegate(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  struct heard *heard = context;
  /* Counts a change only if the second argument is an object, so a report with a nil colour would
     not pass. */
  if (selector && strcmp(selector, "colorWell:didChangeColor:") == 0 && nargs == 2 && vx_kind_of(args[1]) == VX_OBJECT)
    ++heard->colours;
  return vx_nil();
}

static vx_value *row_delegate(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  (void)args;
  struct heard *heard = context;
  if (selector && strcmp(selector, "selectedColorOfColorPickerMenuItemView:") == 0 && nargs == 1) ++heard->asks;
  /* Gives the same raw colour value, 2, to any selector; the count alone tells whether the row
     asked the expected question. */
  return vx_int(2);
}

static vx_value *font_delegate(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  (void)args;
  struct heard *heard = context;
  if (selector && strcmp(selector, "fontPanelPopover:didChangeFont:") == 0 && nargs == 2) ++heard->fonts;
  return vx_nil();
}

/* Rectangles are passed over the bridge as an array of x, y, width and height. */
static vx_value *rect(double x, double y, double width, double height) {
  vx_value *numbers[] = {keep(vx_double(x)), keep(vx_double(y)), keep(vx_double(width)), keep(vx_double(height))};
  return keep(vx_array(numbers, 4));
}

int pickers_scenario(const char *framework_library, char *failure, size_t failure_size) {
  owned_count = 0;
  CHECK(dlopen(framework_library, RTLD_NOW | RTLD_GLOBAL) != NULL, "dlopen: %s", dlerror());
  struct heard heard = {0, 0, 0};

  vx_value *window_args[] = {rect(0, 0, 400, 300), keep(vx_uint(15)), keep(vx_uint(2)), keep(vx_bool(0))};
  vx_value *window = sendv(keep(vx_class("NSWindow")), "initWithContentRect:styleMask:backing:defer:", window_args, 4);
  vx_value *well_frame = rect(20, 20, 44, 24);
  vx_value *well = sendv(keep(vx_class("VXPopoverColorWell")), "initWithFrame:", &well_frame, 1);
  send(send(window, "contentView", NULL), "addSubview:", well);
  /* This protocol is looked up under its module-qualified name, while those of the row and the
     font popover below go by the bare name. */
  const char *well_protocols[] = {"CorvixNativeUI.VXPopoverColorWellDelegate"};
  send(well, "setDelegate:", keep(vx_foreign_object(well_protocols, 1, well_delegate, &heard)));
  send(well, "performClick:", keep(vx_nil()));
  /* Clicking the well may load its present colour into the panel, but that is no choice by the
     user and must not be reported. */
  CHECK(heard.colours == 0, "opening the popover reported the well's own colour");
  vx_value *panel = send(keep(vx_class("NSColorPanel")), "sharedColorPanel", NULL);
  vx_value *red_components[] = {keep(vx_double(1)), keep(vx_double(0)), keep(vx_double(0)), keep(vx_double(1))};
  vx_value *red = sendv(keep(vx_class("NSColor")), "colorWithSRGBRed:green:blue:alpha:", red_components, 4);
  /* Stands in for a pick by the user: the change has to travel from the shared panel through the
     active well to `well_delegate`. */
  send(panel, "setColor:", red);
  CHECK(heard.colours == 1, "the well's delegate heard %d changes", heard.colours);
  /* The count must stay at 1 after this, since the well may follow the shared panel only while it
     is active. */
  send(well, "deactivate", NULL);
  send(panel, "setColor:", red);
  CHECK(heard.colours == 1, "a deactivated well still hears the panel");

  vx_value *row_frame = rect(0, 0, 192, 26);
  vx_value *row = sendv(keep(vx_class("VXColorPickerMenuItemView")), "initWithFrame:", &row_frame, 1);
  const char *row_protocols[] = {"VXColorPickerMenuItemViewDelegate"};
  send(row, "setDelegate:", keep(vx_foreign_object(row_protocols, 1, row_delegate, &heard)));
  /* Draws at once instead of waiting for the next display pass, so the count can be read on the
     following line. */
  send(row, "display", NULL);
  CHECK(heard.asks == 1, "the row asked its delegate %d times while drawing", heard.asks);
  /* A raw value without a colour must give nil and not raise: 9 has none, while 1 is red. */
  CHECK(vx_kind_of(send(row, "nsColorForColor:", keep(vx_int(9)))) == VX_NIL, "raw value 9 gave a colour");
  CHECK(vx_kind_of(send(row, "nsColorForColor:", keep(vx_int(1)))) == VX_OBJECT, "red gave no colour");

  vx_value *popover = send(keep(vx_class("VXFontPanelPopover")), "shared", NULL);
  const char *font_protocols[] = {"VXFontPanelPopoverDelegate"};
  send(popover, "setDelegate:", keep(vx_foreign_object(font_protocols, 1, font_delegate, &heard)));
  /* 2 is AppKit's maximum-X edge, and NSPopover takes an empty rectangle to mean the whole bounds
     of the view. */
  vx_value *show_args[] = {rect(0, 0, 0, 0), well, keep(vx_uint(2))};
  sendv(popover, "showRelativeToRect:ofView:preferredEdge:", show_args, 3);
  vx_value *manager = send(keep(vx_class("NSFontManager")), "sharedFontManager", NULL);
  /* The answer says whether the manager found a delegate to forward to; the count after it shows
     that the change also reached C. */
  CHECK(vx_bool_value(send(manager, "vx_forwardChangeFontToDelegateIfPossible", NULL)),
        "the shown popover is not the font manager's delegate");
  CHECK(heard.fonts == 1, "the popover's delegate heard %d fonts", heard.fonts);
  /* Closed without animation so that the popover has already let go of the font manager when the
     next line asks. */
  send(popover, "closeWithAnimation:", keep(vx_bool(0)));
  CHECK(!vx_bool_value(send(manager, "vx_forwardChangeFontToDelegateIfPossible", NULL)),
        "the closed popover is still the font manager's delegate");
  /* The shared popover outlives this function, but `heard` does not, so the delegate is taken off
     before the return. */
  send(popover, "setDelegate:", keep(vx_nil()));

  release_kept();
  return 0;
}
