/*
 * Runs property-page bindings end to end from C: once for a text field beside a binding
 * implemented in C, and once for three kinds of control. Each scenario fills a C data container,
 * groups its bindings in a VXUIDataBindingsContainer, sends that object load or save messages and
 * then compares what the controls, the entries or the callbacks ended up with. The C binding
 * answers selectors with blocks, which report back through one shared struct. The framework is
 * loaded before a class is looked up by name. A failed check jumps to the cleanup at the end, so
 * success and failure release the same values.
 */
#include "bindings_scenario.h"

#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

#include "CorvixNativeUI/Data/testdata/c_data_container.h"
#include "Platform/ObjC/vx_bridge.h"

/* Needs `failure`, `failure_size` and a label `done` in the calling function. The message is
   formatted just when the condition is false, and snprintf cuts it to the buffer. The do/while
   wrapper makes the macro a single statement, so it can stand in an unbraced if. */
#define CHECK(condition, ...)                       \
  do {                                              \
    if (!(condition)) {                             \
      snprintf(failure, failure_size, __VA_ARGS__); \
      goto done;                                    \
    }                                               \
  } while (0)

/* The C binding: its blocks append their names to `log` and check what they are handed. */
struct c_binding {
  /* The two values each block must receive, in this order: the binding itself, then the data
     container. */
  vx_value *self;
  vx_value *container;
  char log[128];
  /* Stays 1 once set. A block cannot use CHECK, having neither the buffer nor the label, so it
     leaves a mark that the scenario tests after the load. */
  int wrong_arguments;
};

/* Shared body of the three blocks, which differ just in `name`. Arguments are compared by
   identity, so an equal copy of the binding or container would count as wrong. */
static vx_value *record(void *context, const char *selector, vx_value *const *args, size_t nargs, const char *name) {
  struct c_binding *binding = context;
  (void)selector;
  if (nargs != 2 || !vx_identical(args[0], binding->self) || !vx_identical(args[1], binding->container))
    binding->wrong_arguments = 1;
  /* strncat's limit excludes the terminating zero, hence the -1: with "will " already logged, 128
     - 5 - 1 = 122 more characters fit. The length is measured again for the space because the name
     has just been added. */
  strncat(binding->log, name, sizeof binding->log - strlen(binding->log) - 1);
  strncat(binding->log, " ", sizeof binding->log - strlen(binding->log) - 1);
  return NULL;
}

static vx_value *will_load(void *c, const char *s, vx_value *const *a, size_t n) { return record(c, s, a, n, "will"); }
static vx_value *load(void *c, const char *s, vx_value *const *a, size_t n) { return record(c, s, a, n, "load"); }
static vx_value *did_load(void *c, const char *s, vx_value *const *a, size_t n) { return record(c, s, a, n, "did"); }

/* Plays the binding's property getters: asking for a phase gives a block, and running that block
   is a separate step. The context is passed on, so the blocks write to the same c_binding. A
   selector not listed here gets NULL. */
static vx_value *answer(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  (void)args;
  (void)nargs;
  if (strcmp(selector, "willLoadData") == 0) return vx_block(will_load, context);
  if (strcmp(selector, "loadData") == 0) return vx_block(load, context);
  if (strcmp(selector, "didLoadData") == 0) return vx_block(did_load, context);
  if (strcmp(selector, "dataKeys") == 0) return vx_array(NULL, 0);
  if (strcmp(selector, "isAvailableInBulkEditMode") == 0) return vx_bool(1);
  return NULL;
}

int bindings_scenario(const char *framework_library, char *failure, size_t failure_size) {
  int status = 1;
  /* The zeroed struct gives an empty log, a clear flag and a NULL `self`. The value pointers below
     start as NULL for the same reason: the cleanup reads them even when the first check fails. */
  struct c_binding binding = {0};
  c_data_container *data = c_data_container_create();
  vx_value *text_field_class = NULL, *field = NULL, *key = NULL, *native = NULL, *container_class = NULL,
           *list = NULL, *container = NULL, *loaded = NULL, *error = NULL, *shown = NULL;
  CHECK(dlopen(framework_library, RTLD_NOW | RTLD_GLOBAL) != NULL, "dlopen: %s", dlerror());

  text_field_class = vx_class("NSTextField");
  field = vx_send(text_field_class, "new", NULL, 0, NULL);
  key = vx_string("Name");
  /* The field makes its own binding for the key "Name"; `&key` serves as an argument array of one. */
  native = vx_send(field, "vx_bindToDataKey:", &key, 1, NULL);
  CHECK(strcmp(vx_class_name(native), "VXUIDataBindingStringTextField") == 0, "the field made a %s",
        vx_class_name(native));

  const char *protocols[] = {"VXUIDataBinding"};
  binding.self = vx_foreign_object(protocols, 1, answer, &binding);
  binding.container = c_data_container_object(data);
  /* Stored before the load under the key the field was bound to, so "Server" is the text the field
     must show afterwards. */
  c_data_container_put(data, "Name", vx_string("Server"));

  vx_value *items[] = {binding.self, native};
  list = vx_array(items, 2);
  container_class = vx_class("VXUIDataBindingsContainer");
  container = vx_send(container_class, "initWithUIBindings:", &list, 1, NULL);
  CHECK(strcmp(vx_class_name(container), "VXUIDataBindingsContainer") == 0, "initWithUIBindings: made a %s",
        vx_class_name(container));

  /* One argument is passed although the selector has two colons: the `error:` part is served by
     the last parameter of vx_send. */
  loaded = vx_send(container, "loadDataFromDataContainer:error:", &binding.container, 1, &error);
  CHECK(vx_kind_of(loaded) == VX_BOOL && vx_bool_value(loaded) == 1 && error == NULL, "the load failed");
  /* Each phase must have run exactly once and in this order; a repeated or skipped block would
     change the text. */
  CHECK(strcmp(binding.log, "will load did ") == 0, "the C binding's blocks ran as \"%s\"", binding.log);
  CHECK(!binding.wrong_arguments, "a block of the C binding was handed another binding or container");
  shown = vx_send(field, "stringValue", NULL, 0, NULL);
  CHECK(vx_string_value(shown) != NULL && strcmp(vx_string_value(shown), "Server") == 0, "the field shows \"%s\"",
        vx_string_value(shown) ? vx_string_value(shown) : "(nil)");
  status = 0;

done:;
  /* An early failure leaves later entries NULL, so the loop skips those. The container's object is
     not in the list because c_data_container_release_object gives it up, before the container
     itself is destroyed. */
  vx_value *owned[] = {text_field_class, field, key, native, list, container_class, container, loaded, error, shown,
                       binding.self};
  for (size_t i = 0; i < sizeof owned / sizeof owned[0]; ++i)
    if (owned[i] != NULL) vx_release(owned[i]);
  c_data_container_release_object(data);
  c_data_container_destroy(data);
  return status;
}

/* Makes a control, binds it to `key` with the given selector and returns the binding, which the
   caller must release. The control is released here as well, so later code reaches it through the
   binding, as the pop-up does with "popupButton". */
static vx_value *bind(const char *class_name, const char *selector, const char *key) {
  vx_value *cls = vx_class(class_name);
  vx_value *control = vx_send(cls, "new", NULL, 0, NULL);
  vx_value *name = vx_string(key);
  vx_value *binding = vx_send(control, selector, &name, 1, NULL);
  vx_release(name);
  vx_release(cls);
  vx_release(control);
  return binding;
}

/* Leaves `value` unreleased, so it can be used directly on what c_data_container_get returns. A
   value without text counts as a mismatch. */
static int text_is(vx_value *value, const char *expected) {
  const char *text = vx_string_value(value);
  return text != NULL && strcmp(text, expected) == 0;
}

int bindings_controls_scenario(const char *framework_library, char *failure, size_t failure_size) {
  int status = 1;
  c_data_container *data = c_data_container_create();
  vx_value *check_box = NULL, *well = NULL, *popup = NULL, *list = NULL, *container_class = NULL, *container = NULL,
           *loaded = NULL, *saved = NULL, *error = NULL, *color_class = NULL, *text = NULL, *color = NULL,
           *color_error = NULL, *message = NULL, *popup_button = NULL, *titles = NULL, *title_items[3] = {NULL, NULL, NULL};
  CHECK(dlopen(framework_library, RTLD_NOW | RTLD_GLOBAL) != NULL, "dlopen: %s", dlerror());

  check_box = bind("NSButton", "vx_bindCheckBoxToDataKey:", "Flag");
  well = bind("NSColorWell", "vx_bindToDataKey:", "Colour");
  popup = bind("NSPopUpButton", "vx_bindToDataKey:", "Choice");
  CHECK(strcmp(vx_class_name(check_box), "VXUIDataBindingCheckBox") == 0, "a check box made a %s", vx_class_name(check_box));
  CHECK(strcmp(vx_class_name(well), "VXUIDataBindingColorWell") == 0, "a colour well made a %s", vx_class_name(well));
  CHECK(strcmp(vx_class_name(popup), "VXUIDataBindingPopupButton") == 0, "a pop-up made a %s", vx_class_name(popup));

  /* The pop-up needs its entries before the load: the stored choice is an index, and 2 can be
     selected just when three titles exist. */
  popup_button = vx_send(popup, "popupButton", NULL, 0, NULL);
  title_items[0] = vx_string("zero");
  title_items[1] = vx_string("one");
  title_items[2] = vx_string("two");
  titles = vx_array(title_items, 3);
  vx_release(vx_send(popup_button, "addItemsWithTitles:", &titles, 1, NULL));

  c_data_container_put(data, "Flag", vx_bool(1));
  c_data_container_put(data, "Colour", vx_string("#FF000080"));
  c_data_container_put(data, "Choice", vx_int(2));
  vx_value *items[] = {check_box, well, popup};
  list = vx_array(items, 3);
  container_class = vx_class("VXUIDataBindingsContainer");
  container = vx_send(container_class, "initWithUIBindings:", &list, 1, NULL);
  vx_value *object = c_data_container_object(data);
  loaded = vx_send(container, "loadDataFromDataContainer:error:", &object, 1, &error);
  CHECK(vx_bool_value(loaded) == 1 && error == NULL, "the load failed");

  /* The entries are overwritten between load and save so that the save has to prove itself: Flag
     goes from 1 to 0 and Choice from 2 to 0, and the checks below expect 1 and 2 again, which can
     come just from the controls. */
  c_data_container_put(data, "Flag", vx_bool(0));
  c_data_container_put(data, "Colour", vx_string(""));
  c_data_container_put(data, "Choice", vx_int(0));
  saved = vx_send(container, "saveDataInDataContainer:error:", &object, 1, &error);
  CHECK(vx_bool_value(saved) == 1 && error == NULL, "the save failed");
  CHECK(vx_bool_value(c_data_container_get(data, "Flag")) == 1, "the check box did not save its state");
  /* The text must survive the trip through the colour well unchanged, including the last two of
     its eight digits. */
  CHECK(text_is(c_data_container_get(data, "Colour"), "#FF000080"), "the colour well saved \"%s\"",
        vx_string_value(c_data_container_get(data, "Colour")));
  CHECK(vx_int_value(c_data_container_get(data, "Choice")) == 2, "the pop-up saved %lld",
        (long long)vx_int_value(c_data_container_get(data, "Choice")));

  /* "#12345" has five digits after the '#', a length the parser refuses. The failure shows in two
     places, a nil result and a filled error, and the message quotes the text without its '#'. */
  color_class = vx_class("NSColor");
  text = vx_string("#12345");
  color = vx_send(color_class, "vx_colorWithHexString:error:", &text, 1, &color_error);
  CHECK(vx_kind_of(color) == VX_NIL && color_error != NULL, "an unreadable colour text did not fail");
  message = vx_send(color_error, "localizedDescription", NULL, 0, NULL);
  CHECK(text_is(message, "Invalid RGB string from 12345, number of characters after '#' should be either 3, 4, 6 or 8"),
        "the colour error reads \"%s\"", vx_string_value(message));
  status = 0;

done:;
  vx_value *owned[] = {check_box, well, popup, list, container_class, container, loaded, saved, error, color_class, text,
                       color, color_error, message, popup_button, titles, title_items[0], title_items[1], title_items[2]};
  for (size_t i = 0; i < sizeof owned / sizeof owned[0]; ++i)
    if (owned[i] != NULL) vx_release(owned[i]);
  c_data_container_release_object(data);
  c_data_container_destroy(data);
  return status;
}
