/*
 * Sends the framework's additions to the AppKit classes one group after another and compares each
 * answer with a fixed expectation. Later groups reuse earlier values: the colour image goes on to
 * the pasteboard, and the wrapped nil and booleans serve several calls. Sizes, rectangles and
 * ranges cross the bridge as arrays of numbers, which is why small helpers build and read them.
 * Values stay held until release_kept() at the very end.
 */
#include "desktop_additions_scenario.h"

#include <dlfcn.h>
#include <math.h>
#include <string.h>

#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/ScenarioCheck.h"
#include "testsupport/ScenarioValues.h"

static vx_value *send0(vx_value *receiver, const char *selector) { return sendv(receiver, selector, NULL, 0); }

/* A value without text counts as a mismatch, so strcmp never gets NULL and a wrong kind of answer
   fails the check instead of crashing. */
static int string_is(vx_value *value, const char *expected) {
  const char *text = vx_string_value(value);
  return text != NULL && strcmp(text, expected) == 0;
}

/* A size is an array of two doubles, width first. The numbers and the array are all kept, so
   callers can use the result inline. */
static vx_value *size_of(double width, double height) {
  vx_value *numbers[] = {keep(vx_double(width)), keep(vx_double(height))};
  return keep(vx_array(numbers, 2));
}

/* Reads one number of a size or rectangle. In a rectangle, index 1 is y and index 3 is the height. */
static double number_at(vx_value *array, size_t index) {
  vx_value *item = keep(vx_item(array, index));
  return vx_double_value(item);
}

/* A table's data source: fifty rows. */
static vx_value *fifty_rows(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  (void)context;
  (void)args;
  (void)nargs;
  if (selector != NULL && strcmp(selector, "numberOfRowsInTableView:") == 0) return vx_int(50);
  return vx_nil();
}

int desktop_additions_scenario(const char *framework_library, char *failure, size_t failure_size) {
  /* Begins with an empty list of kept values, before the first keep() below adds to it. */
  owned_count = 0;
  CHECK(dlopen(framework_library, RTLD_NOW | RTLD_GLOBAL) != NULL, "dlopen: %s", dlerror());

  /* Images: a colour image, its PNG as Base64 and back, at its pixel size. */
  vx_value *image_class = keep(vx_class("NSImage"));
  vx_value *red = send0(keep(vx_class("NSColor")), "redColor");
  vx_value *color_args[] = {red, size_of(4, 3), keep(vx_double(0))};
  vx_value *image = sendv(image_class, "vx_imageWithColor:size:cornerRadius:", color_args, 3);
  CHECK(strcmp(vx_class_name(image), "NSImage") == 0, "the colour image is of class %s", vx_class_name(image));
  vx_value *text = send0(image, "vx_base64EncodedPNGString");
  CHECK(vx_kind_of(text) == VX_STRING, "no Base64 text of the colour image");
  /* A single argument needs no array of its own: the address of the variable serves as an array of
     one. */
  vx_value *decoded = sendv(image_class, "vx_initWithBase64String:", &text, 1);
  CHECK(strcmp(vx_class_name(decoded), "NSImage") == 0, "the Base64 text did not decode");
  vx_value *decoded_size = send0(decoded, "size");
  /* Small whole numbers are exact in a double, so == is enough here. */
  CHECK(number_at(decoded_size, 0) == 4 && number_at(decoded_size, 1) == 3, "the decoded image is not 4 x 3");
  vx_value *junk = keep(vx_string("bm90IGFuIGltYWdl"));
  /* Text that is no image has to answer nil, not an exception or an empty image. */
  CHECK(vx_kind_of(sendv(image_class, "vx_initWithBase64String:", &junk, 1)) == VX_NIL, "text of no image decoded");
  vx_value *generated = send0(image, "vx_generatedBitmapImageRepresentation");
  /* The image is 4 points wide, so 8 pixels means a screen scale of 2. On a screen of scale 1 this
     check would fail. */
  CHECK(vx_int_value(send0(generated, "pixelsWide")) == 8, "the generated bitmap is not at the screen's scale");
  vx_value *inverted = send0(decoded, "vx_invertedImage");
  CHECK(strcmp(vx_class_name(inverted), "NSImage") == 0, "no inverted image");
  vx_value *uniform_args[] = {keep(vx_double(32)), keep(vx_bool(1))};
  /* Changes `decoded` itself. The longer side becomes 32 and the ratio is kept, so 4 x 3 turns
     into 32 x 24 (32 * 3 / 4). */
  sendv(decoded, "vx_setUniformSize:maintainAspectRatio:", uniform_args, 2);
  /* The size is asked for again, as the earlier array was fetched before the change. The height
     comes out of a ratio, hence the small tolerance in the check. */
  decoded_size = send0(decoded, "size");
  CHECK(number_at(decoded_size, 0) == 32 && fabs(number_at(decoded_size, 1) - 24) < 1e-9, "the uniform size is wrong");

  /* The pasteboard: nil written reads as the empty text; an image comes back with its size. */
  vx_value *board = send0(keep(vx_class("NSPasteboard")), "generalPasteboard");
  /* Nil travels as a value of its own. The same one is used again below as the action of the menu
     items. */
  vx_value *nil = keep(vx_nil());
  sendv(board, "setVx_stringValue:", &nil, 1);
  CHECK(string_is(send0(board, "vx_stringValue"), ""), "nil did not read back as the empty text");
  sendv(board, "setVx_pngImageValue:", &image, 1);
  vx_value *pasted = send0(board, "vx_pngImageValue");
  CHECK(strcmp(vx_class_name(pasted), "NSImage") == 0, "no image on the pasteboard");

  /* Menus. */
  vx_value *menu = send0(keep(vx_class("NSMenu")), "new");
  for (int i = 0; i < 3; ++i) {
    vx_value *item_args[] = {keep(vx_string(i == 0 ? "A" : i == 1 ? "B" : "C")), nil, keep(vx_string(""))};
    sendv(menu, "addItemWithTitle:action:keyEquivalent:", item_args, 3);
  }
  /* The search begins after the given index: from 0 going forward the answer is 1, not 0. */
  vx_value *next_args[] = {keep(vx_int(0)), keep(vx_bool(1))};
  CHECK(vx_int_value(sendv(menu, "vx_indexOfNextSelectableItemStartingAtIndex:searchForward:", next_args, 2)) == 1,
        "the next selectable item is not B");
  /* Index 9 lies far past the three items, so there is nothing to find. */
  vx_value *far_args[] = {keep(vx_int(9)), keep(vx_bool(1))};
  vx_value *not_found = sendv(menu, "vx_indexOfNextSelectableItemStartingAtIndex:searchForward:", far_args, 2);
  /* NSNotFound is the largest signed 64-bit integer, written here in hexadecimal and read as
     unsigned. */
  CHECK(vx_uint_value(not_found) == 0x7fffffffffffffffULL, "an index past the items is not NSNotFound");
  /* NO asks for the first item to stay, so three items shrink to one and not to none. */
  vx_value *no = keep(vx_bool(0));
  sendv(menu, "vx_removeAllItemsReverseByRemovingFirstItem:", &no, 1);
  CHECK(vx_int_value(send0(menu, "numberOfItems")) == 1, "clearing did not keep the first item");
  vx_value *yes = keep(vx_bool(1));
  /* The tracking flag belongs to the class, not to a menu, so it would outlast this scenario. It
     is switched off again below for that reason. */
  sendv(keep(vx_class("NSMenu")), "setVx_isTrackingActiveMenu:", &yes, 1);
  CHECK(vx_bool_value(send0(keep(vx_class("NSMenu")), "vx_isTrackingActiveMenu")), "tracking did not switch on");
  sendv(keep(vx_class("NSMenu")), "setVx_isTrackingActiveMenu:", &no, 1);
  CHECK(vx_kind_of(send0(keep(vx_class("NSMenu")), "vx_activeMenu")) == VX_NIL, "an active menu with none open");
  vx_value *title_args[] = {keep(vx_string("Server")), keep(vx_string("prod"))};
  vx_value *title =
      sendv(keep(vx_class("NSMenuItem")), "vx_attributedTitleForSelectionMenuItemWithTitle:subtitle:", title_args, 2);
  /* The escaped bytes are a right arrow in UTF-8, with two spaces on either side between title and
     subtitle. */
  CHECK(string_is(send0(title, "string"), "Server  \xe2\x86\x92  prod"), "the selection title is wrong");

  /* Fonts. */
  vx_value *twelve_and_a_half = keep(vx_double(12.5));
  vx_value *font = sendv(keep(vx_class("NSFont")), "systemFontOfSize:", &twelve_and_a_half, 1);
  CHECK(string_is(send0(font, "vx_humanReadableDescription"), "DejaVu Sans, 12.5pt"), "the font description is wrong");
  CHECK(vx_double_value(send0(font, "vx_widthOfWCharacter")) > 5, "W has no width");
  vx_value *manager = send0(keep(vx_class("NSFontManager")), "sharedFontManager");
  /* No delegate was given to the font manager here, so the answer has to be NO. */
  CHECK(vx_bool_value(send0(manager, "vx_forwardChangeFontToDelegateIfPossible")) == 0, "forwarded to no delegate");

  /* Tables: row 20 with two buffer rows in a scroll view 100 points high. */
  vx_value *frame_numbers[] = {keep(vx_double(0)), keep(vx_double(0)), keep(vx_double(200)), keep(vx_double(100))};
  vx_value *frame = keep(vx_array(frame_numbers, 4));
  vx_value *scroll_view = sendv(keep(vx_class("NSScrollView")), "initWithFrame:", &frame, 1);
  vx_value *table = sendv(keep(vx_class("NSTableView")), "initWithFrame:", &frame, 1);
  const char *protocols[] = {"NSTableViewDataSource"};
  /* The data source needs no state, so its context is NULL and it answers from the selector alone. */
  vx_value *source = keep(vx_foreign_object(protocols, 1, fifty_rows, NULL));
  vx_value *height = keep(vx_double(20));
  /* With rows of 20 points the numbers below follow: row 18 starts at 18 * 20 = 360, and the five
     rows 18 to 22 are 100 high. */
  sendv(table, "setRowHeight:", &height, 1);
  sendv(table, "setDataSource:", &source, 1);
  /* The table has to sit inside the scroll view before it is asked to scroll, since the scrolled
     position is read from that view. */
  sendv(scroll_view, "setDocumentView:", &table, 1);
  vx_value *row_args[] = {keep(vx_int(20)), keep(vx_int(2))};
  vx_value *rect = sendv(table, "vx_rectForRow:fittingBufferRowCount:", row_args, 2);
  CHECK(vx_kind_of(rect) == VX_ARRAY && number_at(rect, 1) == 360 && number_at(rect, 3) == 100,
        "the buffered rectangle is not rows 18 to 22 (y %g, height %g)", number_at(rect, 1), number_at(rect, 3));
  /* The buffered rectangle is as high as the scroll view, 100 points, so it fills the view only
     when the view starts exactly at 360. */
  sendv(table, "vx_scrollRowToVisible:bufferRowCount:", row_args, 2);
  /* The bounds of the content view move as the table scrolls, so their y is the scroll position. */
  vx_value *visible = send0(send0(scroll_view, "contentView"), "bounds");
  CHECK(number_at(visible, 1) == 360, "the table did not scroll to row 18");

  /* Text layout: a range over a line break covers two lines. */
  vx_value *content = keep(vx_string("ab\ncd"));
  vx_value *storage = sendv(keep(vx_class("NSTextStorage")), "initWithString:", &content, 1);
  vx_value *layout = send0(keep(vx_class("NSLayoutManager")), "new");
  vx_value *container = send0(keep(vx_class("NSTextContainer")), "new");
  /* Joins the text system together: the layout manager gets its container, then the storage gets
     the layout manager. Without both links there is no laid-out text to take rectangles from. */
  sendv(layout, "addTextContainer:", &container, 1);
  sendv(storage, "addLayoutManager:", &layout, 1);
  /* Location 1 and length 3 cover "b", the line break and "c", so a part of each line and one
     rectangle for each. */
  vx_value *range_numbers[] = {keep(vx_uint(1)), keep(vx_uint(3))};
  /* An empty range: no characters are selected. */
  vx_value *none_numbers[] = {keep(vx_uint(0)), keep(vx_uint(0))};
  vx_value *rects_args[] = {keep(vx_array(range_numbers, 2)), keep(vx_array(none_numbers, 2)), container};
  vx_value *rects =
      sendv(layout, "vx_rectsForCharacterRange:withinSelectedCharacterRange:inTextContainer:", rects_args, 3);
  CHECK(vx_kind_of(rects) == VX_ARRAY && vx_count(rects) == 2, "a range over a line break is not two rectangles");

  release_kept();
  return 0;
}
