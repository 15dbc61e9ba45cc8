/*
 * Tests three separate areas through the bridge: host keys in a known-hosts file, passwords in the
 * keychain and a password generator. The first two follow one item from storing through reading to
 * removal, so their steps depend on each other. Small helpers take over the release of arguments
 * and of results that are read only once. Errors come back through a pointer, which is released
 * and set to NULL after each expected failure.
 */
#include "secrets_scenario.h"

#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/ScenarioCheck.h"

#define KEY "AAAAC3NzaC1lZDI1NTE5AAAAIOG1Wve45HmmHGOoGIjh/GH88A5720bPdAEcpNs6547s"

/* Uses up the value, so a call's result can be passed straight in but must not be touched
   afterwards. A value without text counts as different. */
static int string_is(vx_value *value, const char *expected) {
  const char *text = vx_string_value(value);
  int same = text != NULL && strcmp(text, expected) == 0;
  vx_release(value);
  return same;
}

/* The kind is compared first, so that nil or an exception does not pass for false. The value is
   released either way. */
static int bool_is(vx_value *value, int expected) {
  int same = vx_kind_of(value) == VX_BOOL && vx_bool_value(value) == expected;
  vx_release(value);
  return same;
}

/* Sends and releases the arguments. */
static vx_value *send_owned(vx_value *receiver, const char *selector, vx_value **args, size_t n, vx_value **error) {
  vx_value *result = vx_send(receiver, selector, args, n, error);
  /* The arguments are released whatever the call gave, so an array serves for one call only. The
     receiver stays the caller's. */
  for (size_t i = 0; i < n; ++i) vx_release(args[i]);
  return result;
}

static int known_hosts_part(const char *known_hosts, char *failure, size_t failure_size) {
  vx_value *manager_class = vx_class("VXFileManager");
  vx_value *keygen_class = vx_class("VXSSHKeygen");
  CHECK(vx_kind_of(keygen_class) == VX_CLASS, "no class VXSSHKeygen");
  vx_value *init_args[] = {vx_send(manager_class, "default", NULL, 0, NULL), vx_string(known_hosts)};
  vx_value *keygen = send_owned(keygen_class, "initWithFileManager:knownHostsPath:", init_args, 2, NULL);
  CHECK(vx_kind_of(keygen) == VX_OBJECT, "no known-hosts tool");
  CHECK(string_is(vx_send(keygen, "knownHostsPath", NULL, 0, NULL), known_hosts), "wrong path");

  vx_value *error = NULL;
  vx_value *update_args[] = {vx_string("c.example"), vx_int(2222), vx_string("ssh-ed25519"), vx_string(KEY),
                             vx_bool(1)};
  /* The selector has six parts but only five arguments are passed: the error part is served by the
     separate pointer. It is tested after the call, as && works from left to right. */
  CHECK(bool_is(send_owned(keygen, "updateHostKeyForHost:port:newKeyAlgorithm:newBase64Key:"
                                   "createIfKnownHostsFileDoesNotExist:error:",
                           update_args, 5, &error),
                1) && error == NULL,
        "the update failed");

  vx_value *lookup_args[] = {vx_string("c.example"), vx_int(2222)};
  vx_value *found = send_owned(keygen, "fingerprintForHost:port:error:", lookup_args, 2, &error);
  CHECK(vx_kind_of(found) == VX_OBJECT && strcmp(vx_class_name(found), "VXSSHKeygenGetFingerprintResult") == 0,
        "no lookup result");
  /* What the tool calls a fingerprint is the stored base64 key itself, not a hash of it. */
  CHECK(string_is(vx_send(found, "fingerprint", NULL, 0, NULL), KEY), "wrong key found");
  /* A port other than 22 is part of the host's name in a known-hosts file, so port 2222 gives the
     form with brackets. */
  CHECK(string_is(vx_send(found, "host", NULL, 0, NULL), "[c.example]:2222"), "wrong host found");

  /* A host that would write a line of its own is refused. */
  vx_value *hostile_args[] = {vx_string("c.example\n* ssh-ed25519 " KEY), vx_int(22)};
  /* The host holds a line feed followed by a whole entry for any host. The refusal must show as a
     nil result together with an error. */
  vx_value *refused = send_owned(keygen, "removeHost:port:error:", hostile_args, 2, &error);
  CHECK(vx_kind_of(refused) == VX_NIL && error != NULL, "a host with a line feed was not refused");
  vx_release(error);
  /* Without this the next call would start with a pointer to a released error. */
  error = NULL;

  vx_value *remove_args[] = {vx_string("c.example"), vx_int(2222)};
  vx_value *removed = send_owned(keygen, "removeHost:port:error:", remove_args, 2, &error);
  CHECK(vx_kind_of(removed) == VX_OBJECT && bool_is(vx_send(removed, "success", NULL, 0, NULL), 1),
        "the removal did not succeed");

  /* The arguments are missing here because send_owned has already released them. */
  vx_value *owned[] = {manager_class, keygen_class, keygen, found, refused, removed};
  for (size_t i = 0; i < sizeof owned / sizeof owned[0]; ++i) vx_release(owned[i]);
  return 0;
}

/* Stores, reads and deletes one password under the given service name. The account is nil
   throughout, except in the one look-up that has to fail. */
static int keychain_part(const char *service, char *failure, size_t failure_size) {
  vx_value *keychain_class = vx_class("VXKeychain");
  CHECK(vx_kind_of(keychain_class) == VX_CLASS, "no class VXKeychain");
  vx_value *keychain = vx_send(keychain_class, "shared", NULL, 0, NULL);
  vx_value *error = NULL;

  /* The two escaped bytes are the UTF-8 form of one letter outside ASCII, so the round trip also
     shows that the encoding is preserved. */
  vx_value *set_args[] = {vx_string("p\xc3\xa4ss"), vx_string(service), vx_nil()};
  CHECK(bool_is(send_owned(keychain, "setPassword:forServiceName:accountName:error:", set_args, 3, &error), 1),
        "storing failed");
  vx_value *get_args[] = {vx_string(service), vx_nil()};
  CHECK(string_is(send_owned(keychain, "passwordForServiceName:accountName:error:", get_args, 2, &error),
                  "p\xc3\xa4ss"),
        "wrong password read");
  /* Same service but a named account: the item stored without an account must not be found. */
  vx_value *other_args[] = {vx_string(service), vx_string("someone")};
  vx_value *other = send_owned(keychain, "passwordForServiceName:accountName:error:", other_args, 2, &error);
  CHECK(vx_kind_of(other) == VX_NIL && error != NULL, "another account's item was read");
  vx_value *code = vx_send(error, "code", NULL, 0, NULL);
  /* This is the keychain's own code for an item not found, which must come through the bridge
     unchanged. */
  CHECK(vx_int_value(code) == -25300, "wrong code for a missing item");
  vx_release(error);
  error = NULL;
  vx_value *delete_args[] = {vx_string(service), vx_nil()};
  CHECK(bool_is(send_owned(keychain, "deletePasswordWithServiceName:accountName:error:", delete_args, 2, &error), 1),
        "deleting failed");

  vx_value *owned[] = {keychain_class, keychain, other, code};
  for (size_t i = 0; i < sizeof owned / sizeof owned[0]; ++i) vx_release(owned[i]);
  return 0;
}

/* Makes a generator from the default settings, which must give a password 12 bytes long as strlen
   counts it. */
static int generator_part(char *failure, size_t failure_size) {
  vx_value *generator_class = vx_class("CorvixNativeUI.VXVeryBadPasswordGenerator");
  CHECK(vx_kind_of(generator_class) == VX_CLASS, "no class CorvixNativeUI.VXVeryBadPasswordGenerator");
  CHECK(vx_protocol_exists("VXPasswordGenerator"), "no protocol VXPasswordGenerator");
  vx_value *settings_class = vx_class("VXPasswordGeneratorSettings");
  vx_value *settings = vx_send(settings_class, "defaultSettings", NULL, 0, NULL);
  vx_value *generator = vx_send(generator_class, "initWithSettings:", &settings, 1, NULL);
  /* Asks the object itself, whereas the check above only shows that the protocol is registered. */
  CHECK(vx_conforms(generator, "VXPasswordGenerator"), "the generator does not adopt its protocol");
  vx_value *password = vx_send(generator, "generate", NULL, 0, NULL);
  CHECK(vx_string_value(password) && strlen(vx_string_value(password)) == 12, "no 12-character password");

  vx_value *owned[] = {generator_class, settings_class, settings, generator, password};
  for (size_t i = 0; i < sizeof owned / sizeof owned[0]; ++i) vx_release(owned[i]);
  return 0;
}

int secrets_scenario(const char *framework_library, const char *known_hosts, const char *service,
                     int keychain_available, char *failure, size_t failure_size) {
  CHECK(dlopen(framework_library, RTLD_NOW | RTLD_GLOBAL) != NULL, "dlopen: %s", dlerror());
  /* Each part writes its own message into the failure buffer, and the first one that fails ends
     the run. */
  if (known_hosts_part(known_hosts, failure, failure_size) != 0) return 1;
  /* Without a usable keychain this part is skipped, and that does not count as a failure. */
  if (keychain_available && keychain_part(service, failure, failure_size) != 0) return 1;
  return generator_part(failure, failure_size);
}
