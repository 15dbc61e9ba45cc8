/*
 * Exercises stock AppKit classes through the bridge, with no library to load: a text field, a
 * pop-up button with its menu, and colours. Most steps set something through one object and read
 * it back, often through another, such as the field's cell or the pop-up's menu. Calls that AppKit
 * refuses are expected to return exception values, after which the scenario carries on with the
 * same objects.
 */
#include "appkit_scenario.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/ScenarioCheck.h"
#include "testsupport/ScenarioValues.h"

/* A value without text counts as a mismatch, which keeps NULL away from strcmp. */
static int string_is(vx_value *value, const char *expected) {
  const char *text = vx_string_value(value);
  return text != NULL && strcmp(text, expected) == 0;
}

int appkit_scenario(char *failure, size_t failure_size) {
  owned_count = 0;
  vx_value *field = send(keep(vx_class("NSTextField")), "new", NULL);
  CHECK(strcmp(vx_class_name(field), "NSTextField") == 0, "a text field of class %s", vx_class_name(field));
  send(field, "setStringValue:", keep(vx_string("  -12 apples")));
  CHECK(string_is(send(field, "stringValue", NULL), "  -12 apples"), "the text did not come back");
  /* Leading spaces are skipped and parsing stops at the first character that is no digit, so "
     -12 apples" gives -12. */
  CHECK(vx_int_value(send(field, "intValue", NULL)) == -12, "intValue did not read the leading number");
  send(field, "setPlaceholderString:", keep(vx_string("Name")));
  CHECK(string_is(send(send(field, "cell", NULL), "placeholderString", NULL), "Name"), "no placeholder in the cell");

  vx_value *popup = send(keep(vx_class("NSPopUpButton")), "new", NULL);
  vx_value *titles[] = {keep(vx_string("Low")), keep(vx_string("High"))};
  send(popup, "addItemsWithTitles:", keep(vx_array(titles, 2)));
  send(popup, "selectItemAtIndex:", keep(vx_int(1)));
  CHECK(vx_int_value(send(popup, "indexOfSelectedItem", NULL)) == 1, "the selection did not move");
  CHECK(string_is(send(popup, "title", NULL), "High"), "the title does not follow the selection");
  vx_value *menu = send(popup, "menu", NULL);
  CHECK(strcmp(vx_class_name(menu), "NSMenu") == 0, "the pop-up's menu is of class %s", vx_class_name(menu));
  CHECK(vx_int_value(send(menu, "numberOfItems", NULL)) == 2, "the menu does not hold the items");
  /* Index -1 is AppKit's way to say no selection, both when setting and when reading it. */
  send(popup, "selectItemAtIndex:", keep(vx_int(-1)));
  CHECK(vx_int_value(send(popup, "indexOfSelectedItem", NULL)) == -1, "-1 did not deselect");
  /* With two items the valid indexes are 0 and 1, so 2 is the first one out of range. */
  vx_value *past = send(menu, "itemAtIndex:", keep(vx_int(2)));
  CHECK(vx_kind_of(past) == VX_EXCEPTION && strcmp(vx_exception_name(past), "NSRangeException") == 0,
        "an index past the items did not raise the range exception");
  vx_value *item = send(menu, "itemAtIndex:", keep(vx_int(0)));
  /* The item still belongs to the pop-up's menu, and a menu item can be in one menu at a time. */
  vx_value *elsewhere = send(send(keep(vx_class("NSMenu")), "new", NULL), "addItem:", item);
  CHECK(vx_kind_of(elsewhere) == VX_EXCEPTION &&
            strcmp(vx_exception_name(elsewhere), "NSInternalInconsistencyException") == 0,
        "an item of another menu was not refused");

  vx_value *color_class = keep(vx_class("NSColor"));
  /* Red at 1.2 lies outside the usual 0 to 1 range; it has to survive both the creation and the
     conversion to sRGB. The tolerance of 1e-12 allows for rounding but not for a clamp to 1. */
  vx_value *rgba[] = {keep(vx_double(1.2)), keep(vx_double(0.5)), keep(vx_double(0)), keep(vx_double(1))};
  vx_value *wide = keep(vx_send(color_class, "colorWithRed:green:blue:alpha:", rgba, 4, NULL));
  vx_value *srgb = send(keep(vx_class("NSColorSpace")), "sRGBColorSpace", NULL);
  vx_value *converted = send(wide, "colorUsingColorSpace:", srgb);
  CHECK(fabs(vx_double_value(send(converted, "redComponent", NULL)) - 1.2) < 1e-12, "a wide colour was clamped");
  vx_value *label = send(color_class, "controlTextColor", NULL);
  /* Tests identity, not equal colour: both sends have to yield the same object. */
  CHECK(vx_identical(label, send(color_class, "controlTextColor", NULL)), "the system colour is not shared");

  release_kept();
  return 0;
}
