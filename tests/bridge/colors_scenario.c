#include "colors_scenario.h"

#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/ScenarioCheck.h"

static const char palette_json[] =
    "{\"paletteName\": \"Basic\", \"colors\": [{\"name\": \"Red\", \"color\": \"#FF0000\", \"darkColor\": \"800000\"}]}";

/* [[Class alloc] selector] with one argument. */
static vx_value *made_with(const char *class_name, const char *selector, vx_value *argument, vx_value **error) {
  vx_value *cls = vx_class(class_name);
  vx_value *instance = vx_send(cls, "alloc", NULL, 0, NULL);
  vx_value *made = vx_send(instance, selector, &argument, 1, error);
  vx_release(instance);
  vx_release(cls);
  return made;
}

static int answers_text(vx_value *receiver, const char *selector, const char *expected) {
  vx_value *answer = vx_send(receiver, selector, NULL, 0, NULL);
  const char *text = vx_string_value(answer);
  int same = text != NULL && strcmp(text, expected) == 0;
  vx_release(answer);
  return same;
}

int colors_scenario(const char *framework_library, char *failure, size_t failure_size) {
  CHECK(dlopen(framework_library, RTLD_NOW | RTLD_GLOBAL) != NULL, "dlopen: %s", dlerror());

  vx_value *data = vx_data(palette_json, strlen(palette_json));
  vx_value *error = NULL;
  vx_value *palette = made_with("VXColorPalette", "initWithJSONData:error:", data, &error);
  CHECK(vx_kind_of(palette) == VX_OBJECT && error == NULL, "no palette from JSON");
  CHECK(answers_text(palette, "name", "Basic"), "wrong palette name");

  vx_value *bad = vx_data("{\"colors\": []}", 14);
  vx_value *bad_error = NULL;
  vx_value *refused = made_with("VXColorPalette", "initWithJSONData:error:", bad, &bad_error);
  CHECK(vx_kind_of(refused) == VX_NIL && bad_error != NULL, "a description without a name was read");
  vx_value *errors = vx_class("VXColorPaletteErrors");
  vx_value *name_error = vx_send(errors, "invalidJSONPaletteNameError", NULL, 0, NULL);
  CHECK(vx_identical(bad_error, name_error), "not the shared palette-name error");

  vx_value *nil = vx_nil();
  vx_value *raised = made_with("VXColorPalette", "initWithJSONData:error:", nil, NULL);
  CHECK(vx_kind_of(raised) == VX_EXCEPTION && strcmp(vx_exception_name(raised), "NSInvalidArgumentException") == 0,
        "nil data did not raise");

  vx_value *palettes = vx_array(&palette, 1);
  vx_value *collection = made_with("VXColorPaletteCollection", "initWithColorPalettes:", palettes, NULL);
  vx_value *manager_class = vx_class("VXColorManager");
  vx_value *manager = vx_send(manager_class, "shared", NULL, 0, NULL);
  vx_value *unused = vx_send(manager, "setColorPalettes:", &collection, 1, NULL);
  vx_value *full_name = vx_string("Basic.Red");
  vx_value *red = vx_send(manager, "colorNamed:", &full_name, 1, NULL);
  CHECK(answers_text(red, "fullName", "Basic.Red"), "the manager did not find Basic.Red");
  vx_value *dark_args[] = {full_name, vx_bool(1)};
  vx_value *dark = vx_send(manager, "colorNamed:preferDark:", dark_args, 2, NULL);
  vx_value *dark_variant = vx_send(red, "darkColor", NULL, 0, NULL);
  CHECK(vx_identical(dark, dark_variant), "preferDark did not give the dark variant");
  vx_value *short_name = vx_string("Red");
  vx_value *none = vx_send(manager, "colorNamed:", &short_name, 1, NULL);
  CHECK(vx_kind_of(none) == VX_NIL, "the manager found a short name");

  vx_value *rgb = vx_class("VXRGBColorComponents");
  vx_value *html = vx_string(" #ff8000 \n");
  vx_value *components = vx_send(rgb, "componentsWithHTMLColor:", &html, 1, NULL);
  CHECK(answers_text(components, "htmlColor", "#FF8000"), "wrong HTML colour");
  vx_value *no_components = vx_send(rgb, "componentsWithHTMLColor:", &nil, 1, NULL);
  CHECK(vx_kind_of(no_components) == VX_NIL, "nil HTML text gave components");

  vx_value *selection = vx_class("VXColorPickerSelection");
  vx_value *automatic = vx_send(selection, "automaticColorSelection", NULL, 0, NULL);
  vx_value *automatic_again = vx_send(selection, "automaticColorSelection", NULL, 0, NULL);
  vx_value *inherit = vx_send(selection, "inheritColorSelection", NULL, 0, NULL);
  CHECK(vx_identical(automatic, automatic_again) && !vx_identical(automatic, inherit), "the shared selections differ");
  vx_value *type = vx_send(inherit, "selectionType", NULL, 0, NULL);
  CHECK(vx_int_value(type) == 1, "wrong selection type");

  vx_value *owned[] = {data, palette, bad, bad_error, refused, errors, name_error, nil, raised, palettes, collection,
                       manager_class, manager, unused, full_name, red, dark_args[1], dark, dark_variant, short_name,
                       none, rgb, html, components, no_components, selection, automatic, automatic_again, inherit, type};
  for (size_t i = 0; i < sizeof owned / sizeof owned[0]; ++i) vx_release(owned[i]);
  return 0;
}
