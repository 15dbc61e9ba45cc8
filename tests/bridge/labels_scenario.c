/*
 * Tries four small controls one after the other. The hyperlink field gets marked text and an
 * address, is checked for its visible text and its link attribute, and then receives a made-up
 * mouse event. The grid cell is drawn and copied, and the scrollable label and the accessory
 * button are checked just after they are made. Structures such as rectangles, points and sizes
 * travel as arrays of numbers, and an Objective-C exception comes back as a value of its own kind.
 */
#include "labels_scenario.h"

#include <dlfcn.h>
#include <string.h>

#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/ScenarioCheck.h"
#include "testsupport/ScenarioValues.h"

/* Lists the numbers as x, y, width, height. The numbers and the array are all kept, so callers
   release nothing. */
static vx_value *rect(double x, double y, double w, double h) {
  vx_value *numbers[] = {keep(vx_double(x)), keep(vx_double(y)), keep(vx_double(w)), keep(vx_double(h))};
  return keep(vx_array(numbers, 4));
}

int labels_scenario(const char *framework_library, const char *url, char *failure, size_t failure_size) {
  owned_count = 0;
  CHECK(dlopen(framework_library, RTLD_NOW | RTLD_GLOBAL) != NULL, "dlopen: %s", dlerror());

  vx_value *frame = rect(0, 0, 300, 40);
  vx_value *field = sendv(keep(vx_class("VXHyperlinkTextField")), "initWithFrame:", &frame, 1);
  CHECK(strcmp(vx_class_name(field), "VXHyperlinkTextField") == 0, "the field is of class %s", vx_class_name(field));
  /* The triple brackets mark the part that becomes the link. They must vanish from the shown text,
     leaving "Learn more about Touch ID." */
  vx_value *texts[] = {keep(vx_string("[[[Learn more]]] about Touch ID.")), keep(vx_string(url))};
  sendv(field, "setStringValue:byIncludingLinkURL:", texts, 2);
  const char *shown = vx_string_value(sendv(field, "stringValue", NULL, 0));
  /* NULL is tested before strcmp, and the message puts "nil" in its place, since neither strcmp
     nor %s may be given a null pointer. */
  CHECK(shown != NULL && strcmp(shown, "Learn more about Touch ID.") == 0, "the field shows %s", shown ? shown : "nil");
  /* Index 0 is the "L" of "Learn", the first character inside the brackets. The nil says that the
     range of the attribute is not wanted. */
  vx_value *lookup[] = {keep(vx_string("NSLink")), keep(vx_uint(0)), keep(vx_nil())};
  vx_value *link = sendv(sendv(field, "attributedStringValue", NULL, 0), "attribute:atIndex:effectiveRange:", lookup, 3);
  CHECK(vx_kind_of(link) == VX_OBJECT && strcmp(vx_class_name(link), "NSURL") == 0, "the link is no URL");

  /* A left-button release on "Learn", at the field's top left. */
  vx_value *point_numbers[] = {keep(vx_double(12)), keep(vx_double(8))};
  /* The nine values follow the parts of the selector below in order: type 2 is a left mouse up,
     then come the point (12, 8), no modifier flags, timestamp 0, window number 0, no context,
     event number 0, click count 1 and pressure 1. */
  vx_value *event_args[] = {keep(vx_uint(2)), keep(vx_array(point_numbers, 2)), keep(vx_uint(0)),
                            keep(vx_double(0)), keep(vx_int(0)), keep(vx_nil()), keep(vx_int(0)), keep(vx_int(1)),
                            keep(vx_double(1))};
  vx_value *event = sendv(keep(vx_class("NSEvent")),
                          "mouseEventWithType:location:modifierFlags:timestamp:windowNumber:context:eventNumber:"
                          "clickCount:pressure:",
                          event_args, 9);
  CHECK(vx_kind_of(event) == VX_OBJECT, "no mouse event was made");
  vx_value *result = sendv(field, "mouseUp:", &event, 1);
  CHECK(vx_kind_of(result) != VX_EXCEPTION, "the click raised");

  vx_value *cell = sendv(keep(vx_class("VXDataTableGridViewCell")), "init", NULL, 0);
  vx_value *entry[] = {keep(vx_string("Entry"))};
  vx_value *items = keep(vx_array(entry, 1));
  sendv(cell, "setObjectValue:", &items, 1);
  /* There is no view to draw in, so this only checks that the cell copes with nil without raising. */
  vx_value *draw_args[] = {rect(0, 0, 100, 18), keep(vx_nil())};
  CHECK(vx_kind_of(sendv(cell, "drawWithFrame:inView:", draw_args, 2)) != VX_EXCEPTION, "drawing raised");
  vx_value *zone = keep(vx_nil());
  /* The copy must keep both the subclass and the object value, here an array with the one text
     "Entry". */
  vx_value *copy = sendv(cell, "copyWithZone:", &zone, 1);
  CHECK(strcmp(vx_class_name(copy), "VXDataTableGridViewCell") == 0, "the copy is of class %s", vx_class_name(copy));
  vx_value *copied = sendv(copy, "objectValue", NULL, 0);
  CHECK(vx_count(copied) == 1 && strcmp(vx_string_value(keep(vx_item(copied, 0))), "Entry") == 0,
        "the copy has another value");

  vx_value *label_frame = rect(0, 0, 200, 60);
  vx_value *label = sendv(keep(vx_class("VXScrollableLabel")), "initWithFrame:", &label_frame, 1);
  /* Nothing has been set yet, so "Label" is the text a new control starts with. */
  const char *label_text = vx_string_value(sendv(label, "stringValue", NULL, 0));
  CHECK(label_text != NULL && strcmp(label_text, "Label") == 0, "a new scrollable label shows %s", label_text ? label_text : "nil");

  vx_value *button_frame = rect(0, 0, 22, 20);
  vx_value *button = sendv(keep(vx_class("VXTextFieldAccessoryButton")), "initWithFrame:", &button_frame, 1);
  /* The button must bring its own cell class with it, as none is installed here. */
  vx_value *button_cell = sendv(button, "cell", NULL, 0);
  CHECK(strcmp(vx_class_name(button_cell), "VXTextFieldAccessoryButtonCell") == 0, "the button's cell is of class %s",
        vx_class_name(button_cell));
  release_kept();
  return 0;
}
