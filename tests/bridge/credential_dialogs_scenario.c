/*
 * Runs four credential dialogs in turn: the picker, the password prompt, the KeePass unlock sheet
 * and the small credential editor. Each is built from values sent over the bridge, shown, and then
 * asked for its result or checked through the counters that the C delegates fill. One localizer
 * serves them all, and the prompt and the unlock sheet share one authentication object. Delegates
 * and initial values are set before a dialog is shown, because the modal calls return only when
 * the dialog has been answered. Three calls with unusable arguments must each come back as an
 * exception value.
 */
#include "credential_dialogs_scenario.h"

#include <dlfcn.h>
#include <string.h>

#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/ScenarioCheck.h"
#include "testsupport/ScenarioValues.h"

/* The localizer answers every key in brackets. */
static vx_value *localizer_call(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  (void)context;
  (void)selector;
  char text[128] = "[";
  /* At most 125 characters are copied: with the two brackets and the terminating zero that fills
     the 128 bytes exactly. "OK" becomes "[OK]", and a missing or non-text argument gives "[]". */
  strncat(text, nargs > 0 && vx_string_value(args[0]) ? vx_string_value(args[0]) : "", sizeof text - 3);
  strcat(text, "]");
  return vx_string(text);
}

/* The judge accepts "right" only, and counts what it was asked. */
static vx_value *judge_call(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  /* Counted before the selector is looked at, so a call of another delegate method would also
     raise the number and fail the scenario's check for exactly one. */
  int *asked = context;
  ++*asked;
  const char *password = nargs > 1 ? vx_string_value(args[1]) : NULL;
  /* The null test has to come before the second strcmp, which would otherwise read a missing
     password. Other selectors are answered with false. */
  return vx_bool(strcmp(selector, "passwordAuthenticationWindowController:isPasswordCorrect:") == 0 && password != NULL &&
                 strcmp(password, "right") == 0);
}

/* The editor's delegate counts OK and Cancel. */
static vx_value *editor_delegate_call(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  /* Slot 0 counts OK and slot 1 counts Cancel; the array belongs to the scenario and must outlive
     the delegate's use. */
  int *counts = context;
  (void)args;
  (void)nargs;
  if (strcmp(selector, "miniCredentialEditorViewControllerDidClickOK:") == 0) ++counts[0];
  if (strcmp(selector, "miniCredentialEditorViewControllerDidClickCancel:") == 0) ++counts[1];
  return NULL;
}

/* Builds a rectangle as an array of four numbers. The numbers and the array are all kept, so
   callers can use the result inline without releasing it. */
static vx_value *rect(double x, double y, double width, double height) {
  vx_value *numbers[] = {keep(vx_double(x)), keep(vx_double(y)), keep(vx_double(width)), keep(vx_double(height))};
  return keep(vx_array(numbers, 4));
}

/* Makes a blank 16 by 16 image for the places where a dialog wants a picture. The init message
   goes to the class value itself, with no separate alloc. */
static vx_value *image(void) {
  vx_value *numbers[] = {keep(vx_double(16)), keep(vx_double(16))};
  return send(keep(vx_class("NSImage")), "initWithSize:", keep(vx_array(numbers, 2)));
}

int credential_dialogs_scenario(const char *framework_library, char *failure, size_t failure_size) {
  owned_count = 0;
  CHECK(dlopen(framework_library, RTLD_NOW | RTLD_GLOBAL) != NULL, "dlopen: %s", dlerror());
  CHECK(vx_protocol_exists("VXPasswordAuthenticationWindowControllerDelegate"), "no prompt delegate protocol");
  /* The managed program loads the strength estimator's data before it shows a password field. */
  send(keep(vx_class("VXZXCVBN")), "loadBuiltInFrequencyListsAndAdjacencyGraphs", NULL);
  const char *localizer_protocols[] = {"VXLocalizer"};
  vx_value *localizer = keep(vx_foreign_object(localizer_protocols, 1, localizer_call, NULL));

  vx_value *resources_args[] = {image(), image()};
  vx_value *resources =
      sendv(keep(vx_class("VXCredentialPickerWindowControllerResources")), "initWithHeaderImage:favoriteImage:", resources_args, 2);
  /* The leading 0 is the mode, which the result must repeat further down; user name and password
     are left nil. */
  vx_value *configuration_args[] = {keep(vx_int(0)),    keep(vx_string("Pick")), keep(vx_string("")), keep(vx_string("?")),
                                    keep(vx_bool(0)),   keep(vx_nil()),          keep(vx_nil())};
  vx_value *configuration =
      sendv(keep(vx_class("VXCredentialPickerWindowControllerConfiguration")),
            "initWithMode:title:subtitle:searchString:showRequestPermissions:username:password:", configuration_args, 7);
  vx_value *credential_args[] = {keep(vx_string("id-b")), keep(vx_string("b")), keep(vx_string("/p")), keep(vx_nil()),
                                 keep(vx_bool(0)),         keep(vx_string("u"))};
  vx_value *b = sendv(keep(vx_class("VXCredentialPickerWindowControllerCredential")),
                      "initWithID:name:path:image:isFavorite:username:", credential_args, 6);
  /* The argument array is reused once b has been made. Only the ID, the name and the favourite
     flag change, so a shares b's path, missing image and user name. */
  credential_args[0] = keep(vx_string("id-a"));
  credential_args[1] = keep(vx_string("a"));
  credential_args[4] = keep(vx_bool(1));
  vx_value *a = sendv(keep(vx_class("VXCredentialPickerWindowControllerCredential")),
                      "initWithID:name:path:image:isFavorite:username:", credential_args, 6);
  /* The favourite comes second, so picking the first entry in the given order would answer "id-b"
     and fail the check on the selected ID. */
  vx_value *credentials[] = {b, a};
  vx_value *picker_args[] = {localizer, resources, configuration, keep(vx_array(credentials, 2))};
  vx_value *picker = sendv(keep(vx_class("VXCredentialPickerWindowController")),
                           "initWithLocalizer:resources:configuration:credentials:", picker_args, 4);
  CHECK(vx_kind_of(picker) == VX_OBJECT, "no picker");
  /* Wraps the first element of picker_args, the localizer, in an array: a proper list whose
     element is not a credential. */
  vx_value *bad[] = {localizer, resources, configuration, keep(vx_array(picker_args, 1))};
  CHECK(vx_kind_of(sendv(keep(vx_class("VXCredentialPickerWindowController")),
                         "initWithLocalizer:resources:configuration:credentials:", bad, 4)) == VX_EXCEPTION,
        "a list without credentials was taken");
  vx_value *picked = send(picker, "showModal", NULL);
  CHECK(vx_kind_of(picked) == VX_OBJECT, "the picker answered no result");
  CHECK(vx_int_value(send(picked, "mode", NULL)) == 0, "the result has another mode");
  CHECK(answers_text(picked, "selectedCredentialID", "id-a"), "the favourite was not the one picked");
  /* The configuration was given no password, and a mode-0 result must report nil rather than some
     text. */
  CHECK(vx_kind_of(send(picked, "password", NULL)) == VX_NIL, "a mode-0 result holds a password");

  /* The initial password is the one the judge accepts, so the prompt can be confirmed without
     typing. The first Boolean offers the keychain, which the result must show as allowed. */
  vx_value *prompt_configuration_args[] = {keep(vx_string("Unlock")), keep(vx_string("Locked")), keep(vx_nil()),
                                           image(),                    image(),                    keep(vx_nil()),
                                           keep(vx_bool(1)),           keep(vx_bool(0)),           keep(vx_string("right")),
                                           keep(vx_bool(0))};
  vx_value *prompt_configuration =
      sendv(keep(vx_class("VXPasswordAuthenticationWindowControllerConfiguration")),
            "initWithWindowTitle:title:subtitle:headerImage:touchIDImage:touchIDKBURL:showAddToKeychain:"
            "preventsApplicationTerminationWhenModal:initialPassword:shakeInitially:",
            prompt_configuration_args, 10);
  CHECK(vx_kind_of(prompt_configuration) == VX_OBJECT, "no prompt configuration");
  vx_value *authentication = send(keep(vx_class("VXLocalAuthentication")), "new", NULL);
  vx_value *prompt_args[] = {localizer, authentication, prompt_configuration};
  vx_value *prompt = sendv(keep(vx_class("VXPasswordAuthenticationWindowController")),
                           "initWithLocalizer:localAuthentication:configuration:", prompt_args, 3);
  CHECK(vx_kind_of(prompt) == VX_OBJECT, "no prompt");
  int asked = 0;
  const char *judge_protocols[] = {"VXPasswordAuthenticationWindowControllerDelegate"};
  /* The counter's address becomes the judge's context, which is how the scenario sees the calls
     made during the modal run. */
  vx_value *judge = keep(vx_foreign_object(judge_protocols, 1, judge_call, &asked));
  send(prompt, "setDelegate:", judge);
  vx_value *answer = send(prompt, "showModal", NULL);
  CHECK(vx_kind_of(answer) == VX_OBJECT, "the prompt answered no result");
  CHECK(asked == 1, "the judge was asked %d times", asked);
  CHECK(vx_bool_value(send(answer, "isPasswordCorrect", NULL)), "the right password was refused");
  CHECK(answers_text(answer, "password", "right"), "the result holds another password");
  CHECK(vx_bool_value(send(answer, "allowKeychainModifications", NULL)), "the keychain was not offered");

  vx_value *keepass_resources_args[] = {image(), image(), image(), keep(vx_nil())};
  vx_value *keepass_resources = sendv(keep(vx_class("VXKeePassAuthenticationWindowControllerResources")),
                                      "initWithHeaderImage:keyFileButtonImage:touchIDImage:touchIDKBURL:",
                                      keepass_resources_args, 4);
  vx_value *file_manager = send(keep(vx_class("VXFileManager")), "new", NULL);
  vx_value *keepass_args[] = {localizer, authentication, file_manager, keepass_resources};
  vx_value *keepass = sendv(keep(vx_class("VXKeePassAuthenticationWindowController")),
                            "initWithLocalizer:localAuthentication:fileManager:resources:", keepass_args, 4);
  CHECK(vx_kind_of(keepass) == VX_OBJECT, "no unlock sheet");
  /* Master password on with the text "master", key file off with no path; the sheet has to hold
     the same after it was answered. */
  vx_value *info_args[] = {keep(vx_bool(1)), keep(vx_bool(0)), keep(vx_string("master")), keep(vx_nil())};
  vx_value *info = sendv(keep(vx_class("VXKeePassAuthenticationInfo")),
                         "initWithMasterPasswordEnabled:keyFileEnabled:masterPassword:keyFile:", info_args, 4);
  send(keepass, "setAuthenticationInfo:", info);
  CHECK(vx_bool_value(send(keepass, "runAsModalSheet", NULL)), "the unlock sheet did not answer OK");
  /* Read after the run and before closeWindow, so the values are the sheet's own answer and not
     the info object passed in. */
  vx_value *entered = send(keepass, "authenticationInfo", NULL);
  CHECK(vx_bool_value(send(entered, "masterPasswordEnabled", NULL)), "the master password was switched off");
  CHECK(answers_text(entered, "masterPassword", "master"), "the sheet holds another master password");
  send(keepass, "closeWindow", NULL);
  /* Only the localizer differs from the arguments that worked above, so the exception can be put
     down to it. */
  vx_value *nil_localizer[] = {keep(vx_nil()), authentication, file_manager, keepass_resources};
  CHECK(vx_kind_of(sendv(keep(vx_class("VXKeePassAuthenticationWindowController")),
                         "initWithLocalizer:localAuthentication:fileManager:resources:", nil_localizer, 4)) == VX_EXCEPTION,
        "a sheet without a localizer was made");

  vx_value *editor = send(keep(vx_class("VXMiniCredentialEditorViewController")), "initWithLocalizer:", localizer);
  CHECK(vx_kind_of(editor) == VX_OBJECT, "no credential editor");
  int counts[2] = {0, 0};
  const char *editor_protocols[] = {"VXMiniCredentialEditorViewControllerDelegate"};
  send(editor, "setDelegate:", keep(vx_foreign_object(editor_protocols, 1, editor_delegate_call, counts)));
  send(editor, "setUsername:", keep(vx_string("root")));
  /* A 400 by 300 content area. The style mask 15 is 1 + 2 + 4 + 8, AppKit's titled, closable,
     miniaturizable and resizable bits. The window only provides a view for the popover to attach
     to. */
  vx_value *window_args[] = {rect(0, 0, 400, 300), keep(vx_uint(15)), keep(vx_uint(2)), keep(vx_bool(0))};
  vx_value *window = sendv(keep(vx_class("NSWindow")), "initWithContentRect:styleMask:backing:defer:", window_args, 4);
  vx_value *show_args[] = {rect(0, 0, 10, 10), send(window, "contentView", NULL), keep(vx_int(3))};
  sendv(editor, "showAsPopoverRelativeToRect:ofView:preferredEdge:", show_args, 3);
  /* Both actions are sent straight to the editor, without a button press. Cancel follows OK on the
     same editor, so it must still report to its delegate after the first answer. */
  send(editor, "buttonOK_action:", keep(vx_nil()));
  send(editor, "cancelOperation:", keep(vx_nil()));
  CHECK(counts[0] == 1 && counts[1] == 1, "the delegate heard %d OK and %d Cancel", counts[0], counts[1]);
  /* The name set before showing must survive the popover and both answers. */
  CHECK(answers_text(editor, "username", "root"), "the editor shows another user name");
  /* AppKit's rectangle edges run from 0 to 3, so 3 was accepted above and 9 matches none; the
     other arguments are built the same way as before. */
  vx_value *bad_edge[] = {rect(0, 0, 10, 10), send(window, "contentView", NULL), keep(vx_int(9))};
  CHECK(vx_kind_of(sendv(editor, "showAsPopoverRelativeToRect:ofView:preferredEdge:", bad_edge, 3)) == VX_EXCEPTION,
        "an edge of 9 was taken");
  /* The popover is closed while the editor, its delegate and the window are still held, and only
     then are the kept values released. */
  send(editor, "closePopover", NULL);
  release_kept();
  return 0;
}
