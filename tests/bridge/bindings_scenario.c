#include "bindings_scenario.h"

#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

#include "CorvixNativeUI/Data/testdata/c_data_container.h"
#include "Platform/ObjC/vx_bridge.h"

#define CHECK(condition, ...)                       \
  do {                                              \
    if (!(condition)) {                             \
      snprintf(failure, failure_size, __VA_ARGS__); \
      goto done;                                    \
    }                                               \
  } while (0)

/* The C binding: its blocks append their names to `log` and check what they are handed. */
struct c_binding {
  vx_value *self;
  vx_value *container;
  char log[128];
  int wrong_arguments;
};

static vx_value *record(void *context, const char *selector, vx_value *const *args, size_t nargs, const char *name) {
  struct c_binding *binding = context;
  (void)selector;
  if (nargs != 2 || !vx_identical(args[0], binding->self) || !vx_identical(args[1], binding->container))
    binding->wrong_arguments = 1;
  strncat(binding->log, name, sizeof binding->log - strlen(binding->log) - 1);
  strncat(binding->log, " ", sizeof binding->log - strlen(binding->log) - 1);
  return NULL;
}

static vx_value *will_load(void *c, const char *s, vx_value *const *a, size_t n) { return record(c, s, a, n, "will"); }
static vx_value *load(void *c, const char *s, vx_value *const *a, size_t n) { return record(c, s, a, n, "load"); }
static vx_value *did_load(void *c, const char *s, vx_value *const *a, size_t n) { return record(c, s, a, n, "did"); }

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
  struct c_binding binding = {0};
  c_data_container *data = c_data_container_create();
  vx_value *text_field_class = NULL, *field = NULL, *key = NULL, *native = NULL, *container_class = NULL,
           *list = NULL, *container = NULL, *loaded = NULL, *error = NULL, *shown = NULL;
  CHECK(dlopen(framework_library, RTLD_NOW | RTLD_GLOBAL) != NULL, "dlopen: %s", dlerror());

  text_field_class = vx_class("NSTextField");
  field = vx_send(text_field_class, "new", NULL, 0, NULL);
  key = vx_string("Name");
  native = vx_send(field, "vx_bindToDataKey:", &key, 1, NULL);
  CHECK(strcmp(vx_class_name(native), "VXUIDataBindingStringTextField") == 0, "the field made a %s",
        vx_class_name(native));

  const char *protocols[] = {"VXUIDataBinding"};
  binding.self = vx_foreign_object(protocols, 1, answer, &binding);
  binding.container = c_data_container_object(data);
  c_data_container_put(data, "Name", vx_string("Server"));

  vx_value *items[] = {binding.self, native};
  list = vx_array(items, 2);
  container_class = vx_class("VXUIDataBindingsContainer");
  container = vx_send(container_class, "initWithUIBindings:", &list, 1, NULL);
  CHECK(strcmp(vx_class_name(container), "VXUIDataBindingsContainer") == 0, "initWithUIBindings: made a %s",
        vx_class_name(container));

  loaded = vx_send(container, "loadDataFromDataContainer:error:", &binding.container, 1, &error);
  CHECK(vx_kind_of(loaded) == VX_BOOL && vx_bool_value(loaded) == 1 && error == NULL, "the load failed");
  CHECK(strcmp(binding.log, "will load did ") == 0, "the C binding's blocks ran as \"%s\"", binding.log);
  CHECK(!binding.wrong_arguments, "a block of the C binding was handed another binding or container");
  shown = vx_send(field, "stringValue", NULL, 0, NULL);
  CHECK(vx_string_value(shown) != NULL && strcmp(vx_string_value(shown), "Server") == 0, "the field shows \"%s\"",
        vx_string_value(shown) ? vx_string_value(shown) : "(nil)");
  status = 0;

done:;
  vx_value *owned[] = {text_field_class, field, key, native, list, container_class, container, loaded, error, shown,
                       binding.self};
  for (size_t i = 0; i < sizeof owned / sizeof owned[0]; ++i)
    if (owned[i] != NULL) vx_release(owned[i]);
  c_data_container_release_object(data);
  c_data_container_destroy(data);
  return status;
}
