/*
 * Walks through the basic services of the bridge from C: creating objects, comparing and hashing
 * them, checking a protocol, sending a message with several arguments, and having a C block raise
 * an exception that comes back as an NSError. The string wrappers are compared with differently
 * encoded forms of the same word, so equality has to follow Unicode and not bytes. Values are
 * collected in one array and released together at the end.
 */
#include "bridge_scenario.h"

#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/ScenarioCheck.h"

static vx_value *give_up(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  (void)context;
  (void)args;
  (void)nargs;
  /* A block gets no selector, so NULL identifies a block call. Returning the exception value is
     how C raises it. */
  return selector == NULL ? vx_exception("NSInvalidArgumentException", "the block gave up") : NULL;
}

/* Takes over `value` and releases it after comparing, which lets the checks below pass a send's
   result without naming it. */
static int string_is(vx_value *value, const char *expected) {
  const char *text = vx_string_value(value);
  int same = text != NULL && strcmp(text, expected) == 0;
  vx_release(value);
  return same;
}

static vx_value *send0(vx_value *receiver, const char *selector) {
  return vx_send(receiver, selector, NULL, 0, NULL);
}

int bridge_scenario(const char *framework_library, char *failure, size_t failure_size) {
  CHECK(dlopen(framework_library, RTLD_NOW | RTLD_GLOBAL) != NULL, "dlopen: %s", dlerror());

  vx_value *category_class = vx_class("VXLogCategory");
  CHECK(vx_kind_of(category_class) == VX_CLASS, "no class VXLogCategory");
  /* Here the accented letter is the single code point U+00E9, bytes c3 a9. The text below writes
     it as a plain "e" followed by the combining accent U+0301, bytes cc 81, so the strings have 5
     and 6 bytes but mean the same. */
  vx_value *precomposed = vx_string("Caf\xc3\xa9");
  vx_value *category = vx_send(category_class, "initWithRawValue:", &precomposed, 1, NULL);
  CHECK(strcmp(vx_class_name(category), "VXLogCategory") == 0, "category of class %s", vx_class_name(category));

  vx_value *wrapper_class = vx_class("VXStringWrapper");
  vx_value *decomposed = vx_string("Cafe\xcc\x81");
  vx_value *wrapper = vx_send(wrapper_class, "initWithRawValue:", &decomposed, 1, NULL);
  /* The receiver and the argument are of different classes, so equality has to hold across wrapper
     classes too. */
  vx_value *equal = vx_send(category, "isEqual:", &wrapper, 1, NULL);
  CHECK(vx_bool_value(equal) == 1, "NFC and NFD texts are not equal");
  vx_value *category_hash = send0(category, "hash");
  vx_value *wrapper_hash = send0(wrapper, "hash");
  /* Equal objects must share a hash, or dictionaries and sets would keep both forms as separate
     keys. */
  CHECK(vx_uint_value(category_hash) == vx_uint_value(wrapper_hash), "equal wrappers hash differently");

  vx_value *logger_class = vx_class("VXPrintLogger");
  vx_value *logger = send0(logger_class, "new");
  CHECK(vx_conforms(logger, "VXLogger"), "the print logger does not conform to VXLogger");
  /* `category` is retained once more because it appears twice in the release list, under its own
     name and as log_args[2]. */
  vx_value *log_args[] = {vx_string("from C"), vx_int(2), vx_retain(category), vx_string("")};
  vx_release(vx_send(logger, "logWithMessage:level:category:details:", log_args, 4, NULL));

  vx_value *block = vx_block(give_up, NULL);
  vx_value *objc_class = vx_class("VXObjC");
  vx_value *error = NULL;
  /* The block's exception is caught natively: the answer is NO, and name and reason come back as
     the error's domain and description, with code 0. */
  vx_value *caught = vx_send(objc_class, "catch:error:", &block, 1, &error);
  CHECK(vx_kind_of(caught) == VX_BOOL && vx_bool_value(caught) == 0, "catch:error: did not answer NO");
  CHECK(error != NULL && strcmp(vx_class_name(error), "NSError") == 0, "no NSError came back");
  CHECK(string_is(send0(error, "domain"), "NSInvalidArgumentException"), "wrong error domain");
  vx_value *code = send0(error, "code");
  CHECK(vx_kind_of(code) == VX_INT && vx_int_value(code) == 0, "wrong error code");
  CHECK(string_is(send0(error, "localizedDescription"), "the block gave up"), "wrong error description");

  vx_value *owned[] = {category_class, precomposed, category, wrapper_class, decomposed, wrapper, equal, category_hash,
                       wrapper_hash, logger_class, logger, log_args[0], log_args[1], log_args[2], log_args[3], block,
                       objc_class, caught, error, code};
  for (size_t i = 0; i < sizeof owned / sizeof owned[0]; ++i) vx_release(owned[i]);
  return 0;
}
