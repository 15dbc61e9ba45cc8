#include "onepassword_scenario.h"

#include <stdio.h>
#include <string.h>

#include "Platform/ObjC/vx_bridge.h"

#define CHECK(condition, ...)                       \
  do {                                              \
    if (!(condition)) {                             \
      snprintf(failure, failure_size, __VA_ARGS__); \
      return 1;                                     \
    }                                               \
  } while (0)

static vx_value *send0(vx_value *receiver, const char *selector) { return vx_send(receiver, selector, NULL, 0, NULL); }

static vx_value *send1(vx_value *receiver, const char *selector, vx_value *argument) {
  vx_value *result = vx_send(receiver, selector, &argument, 1, NULL);
  vx_release(argument);
  return result;
}

int onepassword_scenario(const char *missing_bundle_path, char *failure, size_t failure_size) {
  vx_value *loader_class = vx_class("OPKLoader");
  CHECK(vx_kind_of(loader_class) == VX_CLASS, "no class OPKLoader");
  vx_value *shared = send0(loader_class, "sharedLoader");
  vx_value *again = send0(loader_class, "sharedLoader");
  CHECK(vx_kind_of(shared) == VX_OBJECT && vx_identical(shared, again), "sharedLoader is not one object");
  CHECK(strcmp(vx_class_name(shared), "OPKLoader") == 0, "sharedLoader is of class %s", vx_class_name(shared));

  vx_value *empty = send1(loader_class, "doesContainDigitsOnly:", vx_string(""));
  vx_value *mixed = send1(loader_class, "doesContainDigitsOnly:", vx_string("12a"));
  CHECK(vx_kind_of(empty) == VX_BOOL && vx_bool_value(empty) == 1, "\"\" is not digits only");
  CHECK(vx_bool_value(mixed) == 0, "\"12a\" is digits only");

  /* A failed load answers NO with its error through the error slot. */
  vx_value *url_class = vx_class("NSURL");
  vx_value *url = send1(url_class, "fileURLWithPath:", vx_string(missing_bundle_path));
  vx_value *error = NULL;
  vx_value *loaded = vx_send(shared, "loadOnePasswordFrameworksAtAppBundleURL:withError:", &url, 1, &error);
  CHECK(vx_kind_of(loaded) == VX_BOOL && vx_bool_value(loaded) == 0, "a missing bundle loaded");
  CHECK(error != NULL && strcmp(vx_class_name(error), "NSError") == 0, "no NSError came back");
  vx_value *domain = send0(error, "domain");
  CHECK(strcmp(vx_string_value(domain), "NSPOSIXErrorDomain") == 0, "error domain %s", vx_string_value(domain));

  /* A wrapper made by class name around a fake 1Password object. */
  vx_value *profile = send0(vx_class("OPProfile"), "new");
  CHECK(vx_kind_of(profile) == VX_OBJECT, "no fake profile");
  vx_value *vault = vx_send(vx_class("OPKVault"), "initWithProfile:", &profile, 1, NULL);
  CHECK(strcmp(vx_class_name(vault), "OPKVault") == 0, "initWithProfile: made a %s", vx_class_name(vault));
  vx_value *wrapped = send0(vault, "profile");
  CHECK(vx_identical(wrapped, profile), "the vault does not hold its profile");
  vx_value *name = send0(vault, "name");
  CHECK(vx_kind_of(name) == VX_NIL, "an unscripted profile has a name");
  vx_value *categories = send0(vault, "allDisplayedCategories");
  CHECK(vx_kind_of(categories) == VX_ARRAY && vx_count(categories) == 0, "categories out of nothing");

  vx_value *owned[] = {loader_class, shared, again, empty, mixed, url_class, url, error, loaded, domain,
                       profile, vault, wrapped, name, categories};
  for (size_t i = 0; i < sizeof owned / sizeof owned[0]; ++i) vx_release(owned[i]);
  return 0;
}
