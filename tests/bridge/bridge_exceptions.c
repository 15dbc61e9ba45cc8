/*
 * Provokes exceptions in the runtime, in foreign callbacks and in a native method, and checks that
 * each one reaches C as a value of kind VX_EXCEPTION or, through catch:error:, as an NSError. Two
 * callbacks do the foreign side: one returns an exception value to raise it, the other sends to
 * that object and passes on what it gets. Chaining them gives nested sends with an exception
 * crossing every layer. Sends that succeed afterwards show that the runtime is still usable.
 */
#include "bridge_exceptions.h"

#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/ScenarioCheck.h"

static vx_value *send0(vx_value *receiver, const char *selector) {
  return vx_send(receiver, selector, NULL, 0, NULL);
}

/* Releases `value` itself, so the result of a send can be passed in directly. The comparison is
   finished first because the text belongs to the value. */
static int string_is(vx_value *value, const char *expected) {
  const char *text = vx_string_value(value);
  int same = text != NULL && strcmp(text, expected) == 0;
  vx_release(value);
  return same;
}

/* A foreign object that answers "explode" by raising the exception it was given. */
static vx_value *explode(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  (void)args;
  (void)nargs;
  /* A callback raises by returning an exception value. The extra retain gives the bridge a
     reference of its own, so the scenario can still release the one it keeps. */
  return selector != NULL && strcmp(selector, "explode") == 0 ? vx_retain((vx_value *)context) : NULL;
}

/* Sends "explode" to the foreign object it was given and hands back whatever came out, as managed
   code that does not catch would: a block (no selector) or a foreign object answering "relay". */
static vx_value *relay(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  (void)args;
  (void)nargs;
  /* A block is called with a NULL selector and must go through to the send; just a foreign object
     asked for something other than "relay" is turned away. */
  if (selector != NULL && strcmp(selector, "relay") != 0) return NULL;
  return send0((vx_value *)context, "explode");
}

int bridge_exceptions(const char *framework_library, char *failure, size_t failure_size) {
  CHECK(dlopen(framework_library, RTLD_NOW | RTLD_GLOBAL) != NULL, "dlopen: %s", dlerror());

  /* An unrecognised selector, to an instance and to a class. */
  vx_value *object_class = vx_class("NSObject");
  vx_value *object = send0(object_class, "new");
  CHECK(!vx_responds(object, "fly:"), "NSObject answers fly:");
  vx_value *one = vx_int(1);
  vx_value *error = NULL;
  /* `error` must stay NULL here: an exception is handed over as the result, and the out parameter
     is kept for NSError. The same variable is used again for catch:error: below and has to be
     empty by then. */
  vx_value *unrecognized = vx_send(object, "fly:", &one, 1, &error);
  CHECK(vx_kind_of(unrecognized) == VX_EXCEPTION, "an unrecognised selector came back as kind %d", vx_kind_of(unrecognized));
  CHECK(error == NULL, "an exception also filled the error");
  CHECK(strcmp(vx_exception_name(unrecognized), "NSInvalidArgumentException") == 0, "name %s",
        vx_exception_name(unrecognized));
  vx_value *description = send0(object, "description"); /* "<NSObject: 0x…>" */
  /* The reason contains the object's address, which C has no other way to learn, so it is parsed
     out of the description. An object described as "<NSObject: 0x1000>" must give a reason ending
     in "sent to instance 0x1000". */
  void *address = NULL;
  CHECK(sscanf(vx_string_value(description), "<NSObject: %p>", &address) == 1, "description %s",
        vx_string_value(description));
  char expected[128];
  snprintf(expected, sizeof expected, "-[NSObject fly:]: unrecognized selector sent to instance %p", address);
  CHECK(strcmp(vx_exception_reason(unrecognized), expected) == 0, "reason '%s', expected '%s'",
        vx_exception_reason(unrecognized), expected);
  vx_value *class_unrecognized = send0(object_class, "fly");
  const char *class_reason = vx_exception_reason(class_unrecognized);
  /* The class address is not known here, so just the text up to "0x" is compared; the length test
     makes sure that something follows it. */
  const char *class_prefix = "+[NSObject fly]: unrecognized selector sent to class 0x";
  CHECK(class_reason != NULL && strncmp(class_reason, class_prefix, strlen(class_prefix)) == 0 &&
            strlen(class_reason) > strlen(class_prefix),
        "class reason '%s'", class_reason ? class_reason : "(none)");
  /* An ordinary send after two exceptions has to work as before. */
  CHECK(string_is(send0(object_class, "description"), "NSObject"), "the runtime did not go on");

  /* A foreign callback's exception, caught natively by catch:error: and turned into its error. */
  vx_value *thrown = vx_exception("VXTestException", "the foreign object broke");
  vx_value *exploding = vx_foreign_object(NULL, 0, explode, thrown);
  /* The contexts form a chain: the block holds `exploding`, which holds `thrown`. They are passed
     as plain pointers, so both values have to outlive the call. */
  vx_value *block = vx_block(relay, exploding);
  vx_value *objc_class = vx_class("VXObjC");
  vx_value *caught = vx_send(objc_class, "catch:error:", &block, 1, &error);
  CHECK(vx_kind_of(caught) == VX_BOOL && vx_bool_value(caught) == 0, "catch:error: answered kind %d", vx_kind_of(caught));
  CHECK(error != NULL && strcmp(vx_class_name(error), "NSError") == 0, "no NSError came back");
  /* The exception's name becomes the error's domain and its reason the localized description. */
  CHECK(string_is(send0(error, "domain"), "VXTestException"), "wrong error domain");
  CHECK(string_is(send0(error, "localizedDescription"), "the foreign object broke"), "wrong error description");

  /* Not caught natively: out through the inner send, the callback and the outer send, unchanged. */
  const char *keys[] = {"VXTestKey"};
  vx_value *info_values[] = {vx_string("kept")};
  vx_value *exception_args[] = {vx_string("VXTestException"), vx_string("with information"),
                                vx_dictionary(keys, info_values, 1)};
  vx_value *exception_class = vx_class("NSException");
  vx_value *made = vx_send(exception_class, "exceptionWithName:reason:userInfo:", exception_args, 3, NULL);
  /* Raising natively gives an exception value that carries user information; that value, and not
     `made`, is what the callback raises again. */
  vx_value *with_info = send0(made, "raise");
  CHECK(vx_kind_of(with_info) == VX_EXCEPTION, "raise came back as kind %d", vx_kind_of(with_info));
  vx_value *exploding_with_info = vx_foreign_object(NULL, 0, explode, with_info);
  vx_value *relaying = vx_foreign_object(NULL, 0, relay, exploding_with_info);
  /* The path is: send "relay", callback, inner send "explode", callback returns the exception, and
     back out the same way. Name, reason and user information must all arrive unaltered. */
  vx_value *outer = send0(relaying, "relay");
  CHECK(vx_kind_of(outer) == VX_EXCEPTION, "the outer send came back as kind %d", vx_kind_of(outer));
  CHECK(strcmp(vx_exception_name(outer), "VXTestException") == 0, "outer name %s", vx_exception_name(outer));
  CHECK(strcmp(vx_exception_reason(outer), "with information") == 0, "outer reason %s", vx_exception_reason(outer));
  vx_value *outer_info = vx_exception_user_info(outer);
  CHECK(string_is(vx_lookup(outer_info, "VXTestKey"), "kept"), "the user information was lost");
  /* A count of 1 shows that no layer on the way added an entry of its own. */
  CHECK(vx_count(outer_info) == 1, "the user information grew to %zu entries", vx_count(outer_info));

  /* Out of memory in a native method. */
  vx_value *hog_class = vx_class("BridgeTestHog");
  vx_value *exhausted = send0(hog_class, "exhaust");
  /* A C++ bad_alloc must not unwind into C; it has to arrive as a platform exception with the name
     used for failed allocations. */
  CHECK(vx_kind_of(exhausted) == VX_EXCEPTION, "bad_alloc came back as kind %d", vx_kind_of(exhausted));
  CHECK(strcmp(vx_exception_name(exhausted), "NSMallocException") == 0, "bad_alloc came back as %s",
        vx_exception_name(exhausted));

  vx_value *owned[] = {object_class, object, one, unrecognized, description, class_unrecognized, thrown, exploding, block,
                       objc_class, caught, error, info_values[0], exception_args[0], exception_args[1],
                       exception_args[2], exception_class, made, with_info, exploding_with_info, relaying, outer,
                       outer_info, hog_class, exhausted};
  for (size_t i = 0; i < sizeof owned / sizeof owned[0]; ++i) vx_release(owned[i]);
  return 0;
}
