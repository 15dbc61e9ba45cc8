/*
 * Shows two SSH algorithms in the list controller and plays a user who unchecks boxes, with a C
 * delegate recording refusals. Unchecking the sole enabled algorithm must be refused and reported;
 * once a second one is enabled, the same click must go through. Identity checks then show that the
 * controller and category return the objects they were given. Temporary values go through keep(),
 * and release_kept() at the end is the counterpart of resetting the count at the start.
 */
#include "cipher_list_scenario.h"

#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/ScenarioCheck.h"
#include "testsupport/ScenarioValues.h"

/* The managed program's delegate: the refusals it heard and the last algorithm named. */
struct refusals {
  /* `cipher` holds a retained reference, or NULL while no refusal has been heard. */
  int count;
  vx_value *cipher;
};

static vx_value *delegate_call(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  struct refusals *r = context;
  if (strcmp(selector, "cipherConfigViewController:didPreventDisableOfCipher:inCategory:") == 0 && nargs == 3) {
    ++r->count;
    /* The argument is retained to outlast the callback, and the reference from an earlier refusal
       is dropped first, so one reference is held at a time. */
    if (r->cipher) vx_release(r->cipher);
    r->cipher = vx_retain(args[1]);
  }
  return NULL;
}

/* `secure` is the one trait the two algorithms here differ in besides their texts; both are marked
   as supported by the server. */
static vx_value *cipher(const char *identifier, const char *name, int secure) {
  vx_value *args[] = {keep(vx_string(identifier)), keep(vx_string(name)), keep(vx_bool(secure)), keep(vx_bool(1))};
  return keep(made_by("VXSSHCipher", "initWithIdentifier:name:secure:supportedByCorvaneServer:", args, 4, NULL));
}

int cipher_list_scenario(const char *framework_library, char *failure, size_t failure_size) {
  owned_count = 0;
  CHECK(dlopen(framework_library, RTLD_NOW | RTLD_GLOBAL) != NULL, "dlopen: %s", dlerror());
  CHECK(vx_protocol_exists("VXSSHCipherConfigViewControllerDelegate"), "no delegate protocol");

  vx_value *secure = cipher("aes256-gcm", "AES-256-GCM", 1);
  vx_value *insecure = cipher("3des-cbc", "3DES", 0);
  vx_value *list[] = {secure, insecure};
  vx_value *category_args[] = {keep(vx_string("enc")), keep(vx_string("Encryption")), keep(vx_array(list, 2))};
  vx_value *category = keep(made_by("VXSSHCipherCategory", "initWithIdentifier:name:ciphers:", category_args, 3, NULL));
  CHECK(vx_kind_of(category) == VX_OBJECT, "no category");
  /* vx_nil() passes a real nil as the name, and the initializer must answer with an exception, not
     an object. */
  vx_value *bad_args[] = {keep(vx_string("enc")), keep(vx_nil()), keep(vx_array(list, 2))};
  vx_value *bad = keep(made_by("VXSSHCipherCategory", "initWithIdentifier:name:ciphers:", bad_args, 3, NULL));
  CHECK(vx_kind_of(bad) == VX_EXCEPTION, "a category without a name was made");
  /* The category has two ciphers, at 0 and 1, so 2 is the first index out of range. */
  vx_value *out_of_range = send(category, "cipherAt:", keep(vx_int(2)));
  CHECK(vx_kind_of(out_of_range) == VX_EXCEPTION, "cipherAt: 2 answered");

  vx_value *controller = send(keep(vx_class("VXSSHCipherConfigViewController")), "new", NULL);
  CHECK(vx_kind_of(controller) == VX_OBJECT, "no list");
  /* Asking an AppKit view controller for its view makes it load, so this comes before the outline
     is used. */
  send(controller, "view", NULL);
  struct refusals r = {0, NULL};
  const char *protocols[] = {"VXSSHCipherConfigViewControllerDelegate"};
  vx_value *delegate = keep(vx_foreign_object(protocols, 1, delegate_call, &r));
  send(controller, "setDelegate:", delegate);
  vx_value *categories[] = {category};
  send(controller, "setCiphers:", keep(vx_array(categories, 1)));

  vx_value *outline = send(controller, "outlineView", NULL);
  /* One category with two ciphers makes three rows: the heading at row 0 and the ciphers at rows 1
     and 2. */
  CHECK(vx_int_value(send(outline, "numberOfRows", NULL)) == 3, "the outline shows %lld rows",
        (long long)vx_int_value(send(outline, "numberOfRows", NULL)));
  vx_value *cell_args[] = {keep(vx_int(0)), keep(vx_int(1)), keep(vx_bool(0))};
  vx_value *cell = sendv(outline, "viewAtColumn:row:makeIfNecessary:", cell_args, 3);
  vx_value *box = send(cell, "checkBox", NULL);
  CHECK(answers_text(box, "title", "AES-256-GCM"), "the first row is not the secure algorithm");
  /* Setting a button's state in code does not send its action, so the click takes two steps:
     change the state, then call the action with the box as sender. */
  send(box, "setState:", keep(vx_int(0)));
  send(controller, "checkBoxCipherEnabled_action:", box);
  CHECK(r.count == 1, "the delegate heard %d refusals", r.count);
  CHECK(vx_identical(r.cipher, secure), "the delegate heard of another algorithm");
  /* A refusal has to undo both sides: the model stays enabled and the box returns to 1. */
  CHECK(vx_bool_value(send(secure, "enabled", NULL)), "the only enabled algorithm was turned off");
  CHECK(vx_int_value(send(box, "state", NULL)) == 1, "the box stayed off");

  /* Now two algorithms are enabled, so turning off the first leaves one and the rule no longer
     applies. */
  send(insecure, "setEnabled:", keep(vx_bool(1)));
  send(box, "setState:", keep(vx_int(0)));
  send(controller, "checkBoxCipherEnabled_action:", box);
  CHECK(!vx_bool_value(send(secure, "enabled", NULL)), "with two enabled the uncheck was refused");
  vx_value *read = send(controller, "ciphers", NULL);
  CHECK(vx_count(read) == 1 && vx_identical(keep(vx_item(read, 0)), category), "the list reads back other categories");
  vx_value *entries = send(category, "ciphers", NULL);
  CHECK(vx_count(entries) == 2 && vx_identical(keep(vx_item(entries, 0)), secure), "the category holds other algorithms");
  CHECK(vx_kind_of(send(controller, "setCiphers:", keep(vx_nil()))) == VX_EXCEPTION, "nil ciphers were taken");

  /* This reference came from the callback's own retain, not from keep(), so it is released
     separately. */
  if (r.cipher) vx_release(r.cipher);
  release_kept();
  return 0;
}
