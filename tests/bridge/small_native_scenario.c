/*
 * Sends messages to four small groups of native classes and compares what they answer with what
 * was set. The work is split in two: the inner function makes the checks and may return at the
 * first one that fails, while the outer one prepares the list of kept values and releases it
 * afterwards. The groups do not depend on each other, so their order is free. No library is loaded
 * here, so the classes must already be present in the process.
 */
#include "small_native_scenario.h"

#include <stdio.h>
#include <string.h>

#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/ScenarioCheck.h"
#include "testsupport/ScenarioValues.h"

/* Returns 1 only for equal text. A value without text gives NULL, which counts as different and
   never reaches strcmp. */
static int string_is(vx_value *value, const char *expected) {
  const char *text = vx_string_value(value);
  return text != NULL && strcmp(text, expected) == 0;
}

/* Runs the checks without releasing anything itself, so a check may return early from any point.
   It must be called through small_native_scenario, which does the cleanup. */
static int scenario(const char *pem, const char *common_name, char *failure, size_t failure_size) {
  vx_value *notification = send(keep(vx_class("HVUserNotification")), "new", NULL);
  CHECK(vx_kind_of(notification) == VX_OBJECT, "no notification");
  send(notification, "setTitle:", keep(vx_string("Ready")));
  send(notification, "setIdentifier:", keep(vx_string("n-7")));
  send(notification, "setRemoveWhenActivated:", keep(vx_bool(1)));
  CHECK(string_is(send(notification, "title", NULL), "Ready"), "wrong title");
  CHECK(string_is(send(notification, "identifier", NULL), "n-7"), "wrong identifier");
  CHECK(vx_bool_value(send(notification, "removeWhenActivated", NULL)) == 1, "the removal flag was lost");
  vx_value *center = send(keep(vx_class("HVUserNotificationCenter")), "defaultCenter", NULL);
  /* Asks a second time and compares identity, since the default centre has to be one shared
     object. */
  CHECK(vx_identical(center, send(keep(vx_class("HVUserNotificationCenter")), "defaultCenter", NULL)),
        "two default centres");
  send(center, "setAlwaysPresentNotifications:", keep(vx_bool(1)));
  CHECK(vx_bool_value(send(center, "alwaysPresentNotifications", NULL)) == 1, "the presentation flag was lost");

  vx_value *certificate_class = keep(vx_class("HVCertificate"));
  /* The length 6 counts the characters of "no PEM" without the terminator. Bytes that hold no
     certificate must give nil, not an exception or an empty object. */
  CHECK(vx_kind_of(send(certificate_class, "certificateWithPEMData:", keep(vx_data("no PEM", 6)))) == VX_NIL,
        "a certificate from bytes without one");
  vx_value *certificate = send(certificate_class, "certificateWithPEMData:", keep(vx_data(pem, strlen(pem))));
  CHECK(vx_kind_of(certificate) == VX_OBJECT, "no certificate from PEM");
  CHECK(string_is(send(certificate, "commonName", NULL), common_name), "wrong common name");
  vx_value *fingerprint = send(certificate, "sha1Fingerprint", NULL);
  /* A SHA-1 digest has 20 bytes, so its text is 40 hex digits plus 19 separators between the
     pairs, 59 characters in all. */
  CHECK(vx_string_value(fingerprint) && strlen(vx_string_value(fingerprint)) == 59, "wrong fingerprint");

  /* The identifier is passed as nil, and the item must still be made. */
  vx_value *item_args[] = {keep(vx_string("Full screen")), keep(vx_string("fullScreen")), keep(vx_nil())};
  vx_value *item = sendv(keep(vx_class("HVConnectWithOptionsMenuItem")),
                         "connectWithOptionsMenuItemWithTitle:propertyName:identifier:", item_args, 3);
  CHECK(vx_kind_of(item) == VX_OBJECT, "no menu item");
  CHECK(string_is(send(item, "title", NULL), "Full screen"), "wrong item title");
  CHECK(string_is(send(item, "propertyName", NULL), "fullScreen"), "wrong property name");
  send(item, "setState:", keep(vx_int(1)));
  CHECK(vx_int_value(send(item, "state", NULL)) == 1, "the state was not set");

  vx_value *numbers[] = {keep(vx_double(0)), keep(vx_double(0)), keep(vx_double(160)), keep(vx_double(40))};
  vx_value *frame = keep(vx_array(numbers, 4));
  vx_value *label = send(keep(vx_class("HVScrollableLabel")), "initWithFrame:", frame);
  CHECK(vx_kind_of(label) == VX_OBJECT, "no label");
  /* Read before any text is set, so this is the text a new label starts with. */
  CHECK(string_is(send(label, "stringValue", NULL), "Label"), "the label does not start with its text");
  send(label, "setStringValue:", keep(vx_string("Scrolls when long")));
  CHECK(string_is(send(label, "stringValue", NULL), "Scrolls when long"), "the text was not set");
  return 0;
}

int small_native_scenario(const char *pem, const char *common_name, char *failure, size_t failure_size) {
  owned_count = 0;
  /* The status is held back so that the kept values are released on success and on failure alike. */
  const int status = scenario(pem, common_name, failure, failure_size);
  release_kept();
  return status;
}
