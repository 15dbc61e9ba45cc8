/*
 * Exercises the colour classes from C, starting with a palette read from JSON, lookups in the
 * shared manager, HTML colour parsing and the shared picker selections. It then puts a colour
 * panel button and a colour picker button into windows, clicks them and changes the shared colour
 * panel, while foreign delegates count what they hear. Both parts use the palettes set up first,
 * so the order matters. Results are mostly compared by identity, which shows that objects are
 * passed through and not rebuilt. Each button part releases its own values, and the shared setup
 * goes last.
 */
#include "colors_scenario.h"

#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/ScenarioCheck.h"
#include "testsupport/ScenarioValues.h"

/* The dark colour is written without '#', so the palette reader has to take both spellings. */
static const char palette_json[] =
    "{\"paletteName\": \"Basic\", \"colors\": [{\"name\": \"Red\", \"color\": \"#FF0000\", \"darkColor\": \"800000\"}]}";

/* What a foreign colour panel button delegate heard. */
struct heard {
  /* One struct serves two delegate protocols: `calls` and `color` belong to the panel button,
     `picks` and `selection` to the picker button. The two pointers are retained references or
     NULL. */
  int calls;
  vx_value *color;
  int picks;
  vx_value *selection;
};

/* Sorts messages by selector, so the same function can back both delegates. The newest value
   replaces the previous one, which is released first; the caller releases the last one. */
static vx_value *heard_call(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  struct heard *h = context;
  if (strcmp(selector, "colorPanelButton:didChangeColor:") == 0 && nargs == 2) {
    ++h->calls;
    if (h->color) vx_release(h->color);
    h->color = vx_retain(args[1]);
  } else if (strcmp(selector, "colorPickerButton:didChangeSelection:") == 0 && nargs == 2) {
    ++h->picks;
    if (h->selection) vx_release(h->selection);
    h->selection = vx_retain(args[1]);
  }
  return NULL;
}

/* A rectangle crosses the bridge as a flat array of four doubles: x, y, width, height. The parts
   are released once the array is made, which leaves the caller just the array to release. */
static vx_value *rect_value(const double r[4]) {
  vx_value *parts[] = {vx_double(r[0]), vx_double(r[1]), vx_double(r[2]), vx_double(r[3])};
  vx_value *rect = vx_array(parts, 4);
  for (size_t i = 0; i < 4; ++i) vx_release(parts[i]);
  return rect;
}

/* [[Class alloc] selector] with one argument. */
int colors_scenario(const char *framework_library, char *failure, size_t failure_size) {
  CHECK(dlopen(framework_library, RTLD_NOW | RTLD_GLOBAL) != NULL, "dlopen: %s", dlerror());

  vx_value *data = vx_data(palette_json, strlen(palette_json));
  vx_value *error = NULL;
  vx_value *palette = made_by("VXColorPalette", "initWithJSONData:error:", &data, 1, &error);
  CHECK(vx_kind_of(palette) == VX_OBJECT && error == NULL, "no palette from JSON");
  CHECK(answers_text(palette, "name", "Basic"), "wrong palette name");

  /* 14 is the exact byte count of this text, which is valid JSON but has no palette name. */
  vx_value *bad = vx_data("{\"colors\": []}", 14);
  vx_value *bad_error = NULL;
  vx_value *refused = made_by("VXColorPalette", "initWithJSONData:error:", &bad, 1, &bad_error);
  /* Unreadable content is an ordinary failure: a nil result and an error, not an exception. */
  CHECK(vx_kind_of(refused) == VX_NIL && bad_error != NULL, "a description without a name was read");
  vx_value *errors = vx_class("VXColorPaletteErrors");
  vx_value *name_error = vx_send(errors, "invalidJSONPaletteNameError", NULL, 0, NULL);
  /* The error must be the very object the errors class hands out, so callers can compare by
     identity. */
  CHECK(vx_identical(bad_error, name_error), "not the shared palette-name error");

  vx_value *nil = vx_nil();
  /* A nil argument is treated as misuse and raises, in contrast to the bad content above, which
     fills an error. */
  vx_value *raised = made_by("VXColorPalette", "initWithJSONData:error:", &nil, 1, NULL);
  CHECK(vx_kind_of(raised) == VX_EXCEPTION && strcmp(vx_exception_name(raised), "NSInvalidArgumentException") == 0,
        "nil data did not raise");

  vx_value *palettes = vx_array(&palette, 1);
  vx_value *collection = made_by("VXColorPaletteCollection", "initWithColorPalettes:", &palettes, 1, NULL);
  vx_value *manager_class = vx_class("VXColorManager");
  vx_value *manager = vx_send(manager_class, "shared", NULL, 0, NULL);
  /* The lookups below go to this shared manager, so it needs the palettes first. */
  vx_value *unused = vx_send(manager, "setColorPalettes:", &collection, 1, NULL);
  /* Colours are found by palette name, a dot and colour name. "Basic.Red" is found, while "Red"
     alone gives nil further down. */
  vx_value *full_name = vx_string("Basic.Red");
  vx_value *red = vx_send(manager, "colorNamed:", &full_name, 1, NULL);
  CHECK(answers_text(red, "fullName", "Basic.Red"), "the manager did not find Basic.Red");
  vx_value *dark_args[] = {full_name, vx_bool(1)};
  vx_value *dark = vx_send(manager, "colorNamed:preferDark:", dark_args, 2, NULL);
  vx_value *dark_variant = vx_send(red, "darkColor", NULL, 0, NULL);
  /* The manager must hand out the dark variant that the colour itself holds, not a new object with
     equal values. */
  CHECK(vx_identical(dark, dark_variant), "preferDark did not give the dark variant");
  vx_value *short_name = vx_string("Red");
  vx_value *none = vx_send(manager, "colorNamed:", &short_name, 1, NULL);
  CHECK(vx_kind_of(none) == VX_NIL, "the manager found a short name");

  vx_value *rgb = vx_class("VXRGBColorComponents");
  /* Spaces and the line break around the text have to be ignored, and reading back gives capital
     digits: " #ff8000 \n" becomes "#FF8000". */
  vx_value *html = vx_string(" #ff8000 \n");
  vx_value *components = vx_send(rgb, "componentsWithHTMLColor:", &html, 1, NULL);
  CHECK(answers_text(components, "htmlColor", "#FF8000"), "wrong HTML colour");
  vx_value *no_components = vx_send(rgb, "componentsWithHTMLColor:", &nil, 1, NULL);
  CHECK(vx_kind_of(no_components) == VX_NIL, "nil HTML text gave components");

  vx_value *selection = vx_class("VXColorPickerSelection");
  vx_value *automatic = vx_send(selection, "automaticColorSelection", NULL, 0, NULL);
  vx_value *automatic_again = vx_send(selection, "automaticColorSelection", NULL, 0, NULL);
  vx_value *inherit = vx_send(selection, "inheritColorSelection", NULL, 0, NULL);
  /* Asking twice must give the same object, so a selection can be recognised by identity, while
     automatic and inherit must stay distinct. */
  CHECK(vx_identical(automatic, automatic_again) && !vx_identical(automatic, inherit), "the shared selections differ");
  vx_value *type = vx_send(inherit, "selectionType", NULL, 0, NULL);
  CHECK(vx_int_value(type) == 1, "wrong selection type");

  /* A colour panel button reports the panel's colours to a foreign delegate. */
  struct heard heard = {0, NULL, 0, NULL};
  const char *delegate_protocols[] = {"VXColorPanelButtonDelegate"};
  vx_value *delegate = vx_foreign_object(delegate_protocols, 1, heard_call, &heard);
  double window_rect[] = {0, 0, 300, 200}, button_rect[] = {20, 20, 28, 28};
  vx_value *window_frame = rect_value(window_rect);
  vx_value *window_args[] = {window_frame, vx_uint(15), vx_uint(2), vx_bool(0)};
  vx_value *window = made_by("NSWindow", "initWithContentRect:styleMask:backing:defer:", window_args, 4, NULL);
  vx_value *button_frame = rect_value(button_rect);
  vx_value *button = made_by("VXColorPanelButton", "initWithFrame:", &button_frame, 1, NULL);
  CHECK(vx_kind_of(button) == VX_OBJECT, "no colour panel button");
  vx_release(vx_send(button, "setDelegate:", &delegate, 1, NULL));
  vx_value *content = vx_send(window, "contentView", NULL, 0, NULL);
  /* A popover can open just from a view that is in a window, so the button joins the content view
     before it is clicked. */
  vx_release(vx_send(content, "addSubview:", &button, 1, NULL));
  /* The click ties the button to the shared panel; the colour set on the panel afterwards is what
     the delegate must hear about. */
  vx_release(vx_send(button, "buttonDidClick:", &button, 1, NULL));
  vx_value *panel = vx_send(vx_class("NSColorPanel"), "sharedColorPanel", NULL, 0, NULL);
  vx_value *white = vx_send(vx_class("NSColor"), "whiteColor", NULL, 0, NULL);
  vx_release(vx_send(panel, "setColor:", &white, 1, NULL));
  /* Exactly one call is expected: neither attaching the button nor opening the popover may report
     a colour. */
  CHECK(heard.calls == 1 && heard.color != NULL && vx_identical(heard.color, white),
        "the delegate heard %d colours", heard.calls);
  vx_value *shown = vx_send(button, "color", NULL, 0, NULL);
  CHECK(vx_identical(shown, white), "the button does not hold the picked colour");
  /* Nil is refused with an exception, sent back as the result. */
  vx_value *no_color = vx_send(button, "setColor:", &nil, 1, NULL);
  CHECK(vx_kind_of(no_color) == VX_EXCEPTION, "a nil colour was taken");
  /* The popover is closed before its button and window are released, and before the second part
     uses the shared panel again. */
  vx_value *popover = vx_send(button, "colorPanelPopover", NULL, 0, NULL);
  vx_release(vx_send(popover, "close", NULL, 0, NULL));
  /* window_args[0] is missing because it is the same reference as `window_frame`, which is listed
     by name. */
  vx_value *scratch[] = {delegate, window_frame, window_args[1], window_args[2], window_args[3], window, button_frame,
                         button, content, panel, white, shown, no_color, popover};
  for (size_t i = 0; i < sizeof scratch / sizeof scratch[0]; ++i) vx_release(scratch[i]);
  if (heard.color) vx_release(heard.color);

  /* A colour picker button: a set selection and a match reach no delegate, the picker's colour-panel
     change reaches the foreign one as a custom selection. */
  struct heard picked = {0, NULL, 0, NULL};
  const char *picker_protocols[] = {"VXColorPickerButtonDelegate"};
  vx_value *picker_delegate = vx_foreign_object(picker_protocols, 1, heard_call, &picked);
  vx_value *picker_window_args[] = {rect_value(window_rect), vx_uint(15), vx_uint(2), vx_bool(0)};
  vx_value *picker_window =
      made_by("NSWindow", "initWithContentRect:styleMask:backing:defer:", picker_window_args, 4, NULL);
  /* The button gets the same collection as the manager, so its palette colours can be compared
     with `red` found earlier. */
  vx_value *picker_args[] = {rect_value(button_rect), collection};
  vx_value *picker_button = made_by("VXColorPickerButton", "initWithFrame:colorPalettes:", picker_args, 2, NULL);
  CHECK(vx_kind_of(picker_button) == VX_OBJECT, "no colour picker button");
  vx_release(vx_send(picker_button, "setDelegate:", &picker_delegate, 1, NULL));
  vx_release(vx_send(picker_button, "setSelection:", &automatic, 1, NULL));
  vx_value *picker_selection = vx_send(picker_button, "selection", NULL, 0, NULL);
  CHECK(vx_identical(picker_selection, automatic), "the set selection did not read back");
  vx_value *pure_red = vx_send(vx_class("NSColor"), "redColor", NULL, 0, NULL);
  /* The fallback is off, so a true answer means that a palette colour matched and no custom colour
     was made from the red passed in. */
  vx_value *match_args[] = {pure_red, vx_bool(0)};
  vx_value *matched = vx_send(picker_button, "selectMatchingColorPaletteColor:fallBackToCustomColor:", match_args, 2, NULL);
  CHECK(vx_bool_value(matched), "no palette colour matched pure red");
  vx_value *selected = vx_send(picker_button, "selectedColor", NULL, 0, NULL);
  vx_value *palette_red = vx_send(red, "color", NULL, 0, NULL);
  /* The selection must hold the palette's own colour object, not the equal `pure_red` used for the
     search. */
  CHECK(vx_identical(selected, palette_red), "the selected colour is not the palette's red");
  /* Covers both changes made so far, the set selection and the match: changes made by code stay
     silent. */
  CHECK(picked.picks == 0, "setting the selection told the delegate");
  vx_value *picker_content = vx_send(picker_window, "contentView", NULL, 0, NULL);
  vx_release(vx_send(picker_content, "addSubview:", &picker_button, 1, NULL));
  vx_release(vx_send(picker_button, "buttonDidClick:", &picker_button, 1, NULL));
  vx_value *picker_popover = vx_send(picker_button, "colorPickerPopover", NULL, 0, NULL);
  vx_value *is_shown = vx_send(picker_popover, "isShown", NULL, 0, NULL);
  CHECK(vx_bool_value(is_shown), "the picker popover did not open");
  vx_value *controller = vx_send(picker_button, "colorPickerViewController", NULL, 0, NULL);
  vx_value *picker_panel = vx_send(vx_class("NSColorPanel"), "sharedColorPanel", NULL, 0, NULL);
  vx_value *grey = vx_send(vx_class("NSColor"), "grayColor", NULL, 0, NULL);
  vx_release(vx_send(picker_panel, "setColor:", &grey, 1, NULL));
  /* Unlike the panel button above, the picker's controller is told of the change directly, with
     the panel as sender; it reads the colour from there. */
  vx_release(vx_send(controller, "changeColor:", &picker_panel, 1, NULL));
  /* The struct started at zero and was still zero after the changes by code, so 1 means that this
     pick alone was reported. */
  CHECK(picked.picks == 1 && picked.selection != NULL, "the delegate heard %d picks", picked.picks);
  vx_value *custom = vx_send(picked.selection, "customColor", NULL, 0, NULL);
  CHECK(vx_identical(custom, grey), "the pick is not the panel's colour");
  vx_value *still_shown = vx_send(picker_popover, "isShown", NULL, 0, NULL);
  /* A custom colour may still be adjusted in the panel, so the popover has to stay open after the
     pick. */
  CHECK(vx_bool_value(still_shown), "a custom pick closed the popover");
  vx_value *no_automatic = vx_send(picker_button, "setAutomaticColor:", &nil, 1, NULL);
  CHECK(vx_kind_of(no_automatic) == VX_EXCEPTION, "a nil automatic colour was taken");
  vx_release(vx_send(picker_popover, "close", NULL, 0, NULL));
  /* Values owned elsewhere are left out: picker_args[1] is `collection`, released with the setup
     below, and match_args[0] is `pure_red`, already in this list. The window arguments have no
     other names, so all four go in the loop that follows. */
  vx_value *picker_scratch[] = {picker_delegate, picker_window, picker_args[0], picker_button, picker_selection,
                                pure_red, match_args[1], matched, selected, palette_red, picker_content,
                                picker_popover, is_shown, controller, picker_panel, grey, custom, still_shown,
                                no_automatic};
  for (size_t i = 0; i < sizeof picker_scratch / sizeof picker_scratch[0]; ++i) vx_release(picker_scratch[i]);
  for (size_t i = 0; i < 4; ++i) vx_release(picker_window_args[i]);
  if (picked.selection) vx_release(picked.selection);

  /* The setup values are released last because the button parts still used `collection`,
     `automatic`, `red` and `nil`. dark_args[0] is absent, being the same reference as `full_name`. */
  vx_value *all[] = {data, palette, bad, bad_error, refused, errors, name_error, nil, raised, palettes, collection,
                       manager_class, manager, unused, full_name, red, dark_args[1], dark, dark_variant, short_name,
                       none, rgb, html, components, no_components, selection, automatic, automatic_again, inherit, type};
  for (size_t i = 0; i < sizeof all / sizeof all[0]; ++i) vx_release(all[i]);
  return 0;
}
