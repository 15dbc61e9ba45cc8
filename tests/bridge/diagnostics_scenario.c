/*
 * Runs four parts in a row against the framework's diagnostics classes: analytics, a log entry,
 * the crash-report view, and a crash report that is then sent and shown in a window. C callbacks
 * stand in for the managed program's delegates, log, logger and localizer, and write what they
 * hear into structs on the stack of the part that made them. Each part returns 0 or stops at its
 * first failed check. Kept values pile up in `owned` across the parts and are released once, at
 * the end of the entry function.
 */
#include "diagnostics_scenario.h"

#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

#include "CorvixNativeUI/Data/testdata/c_data_container.h"
#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/ScenarioCheck.h"
#include "testsupport/ScenarioValues.h"

/* A value without text never matches, so an answer of the wrong kind fails the check and strcmp
   never sees NULL. */
static int text_is(vx_value *value, const char *expected) {
  const char *text = vx_string_value(value);
  return text != NULL && strcmp(text, expected) == 0;
}

/* The managed program's delegate of the crash-report view: one folder item, moves and edits counted. */
struct delegate_state {
  /* Has to be filled in before the view can ask for the folder items, because the callback wraps
     it in an array unseen. */
  vx_value *folder_item;
  /* Holds a reference of its own, which crash_report_view releases after comparing it. */
  vx_value *moved_to;
  int updates;
};

/* Picks the answer by selector. The view gets the folder item in a new array, while moves and
   edits are only noted down and answered with nil. */
static vx_value *delegate_answer(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  struct delegate_state *state = context;
  if (strcmp(selector, "dashboardCrashReportViewController:menuItemsForMoveToFolderOfCrashReport:") == 0)
    return vx_array(&state->folder_item, 1);
  /* The arguments follow the parts of the selector: controller, report, folder identifier. The
     identifier is args[2], and it is retained because it is looked at after the callback has
     returned. */
  if (strcmp(selector, "dashboardCrashReportViewController:moveCrashReport:toFolderWithID:") == 0 && nargs == 3)
    state->moved_to = vx_retain(args[2]);
  if (strcmp(selector, "dashboardCrashReportViewController:didUpdateCrashReport:") == 0) ++state->updates;
  return vx_nil();
}

/* Starts analytics twice through one object, then turns tracking on and off through a second one
   and looks for the effect on the first. */
static int analytics(char *failure, size_t failure_size) {
  vx_value *adaptor = send(keep(vx_class("VXServiceAppAnalytics")), "new", NULL);
  vx_value *error = NULL;
  vx_value *secret = keep(vx_string("from-c"));
  /* Calls vx_send directly because an error is wanted back, and keeps the result by hand. */
  vx_value *started = keep(vx_send(adaptor, "startWithAppSecret:error:", &secret, 1, &error));
  CHECK(vx_bool_value(started) && error == NULL, "the first start failed");
  /* The same secret again: the refusal is about being started already, not about the argument. */
  vx_value *again = keep(vx_send(adaptor, "startWithAppSecret:error:", &secret, 1, &error));
  CHECK(!vx_bool_value(again) && error != NULL, "a second start succeeded");
  /* The error is handed over to the caller, so it joins the kept values and stays valid for the
     two checks below. */
  keep(error);
  CHECK(text_is(send(error, "localizedDescription", NULL), "App Analytics have already been started"),
        "wrong error text");
  CHECK(vx_int_value(send(error, "code", NULL)) == 0, "wrong error code");

  vx_value *manager = send(keep(vx_class("VXAppAnalyticsManager")), "new", NULL);
  CHECK(vx_conforms(manager, "VXAppAnalytics"), "the manager is no VXAppAnalytics");
  send(manager, "setIsTrackingEnabled:", keep(vx_bool(1)));
  CHECK(vx_bool_value(send(manager, "isTrackingEnabled", NULL)), "tracking stayed off");
  /* Keys and values pair up by index: "Color Scheme" goes with "Dark" and "Count" with 3, so text
     and numbers both cross as properties. */
  const char *keys[] = {"Color Scheme", "Count"};
  vx_value *values[] = {keep(vx_string("Dark")), keep(vx_int(3))};
  vx_value *track_args[] = {keep(vx_string("Themed")), keep(vx_dictionary(keys, values, 2))};
  keep(vx_send(manager, "trackEvent:properties:", track_args, 2, NULL));
  /* An event without a name is sent while tracking is on. Its answer is not looked at. */
  send(manager, "trackEvent:", keep(vx_nil()));
  send(manager, "setIsTrackingEnabled:", keep(vx_bool(0)));
  /* The manager was switched off, yet the adaptor is asked: both have to work on the same switch. */
  CHECK(!vx_bool_value(send(adaptor, "isEnabled", NULL)), "the client's switch stayed on");
  return 0;
}

/* Makes an entry through the 28-part initializer, reads it back, and then tries the same arguments
   without an identifier. */
static int log_entry(char *failure, size_t failure_size) {
  vx_value *args[28];
  /* Every place gets a wrapped nil first, so the ones not set below are real nil values and not
     stray pointers. */
  for (size_t i = 0; i < 28; ++i) args[i] = keep(vx_nil());
  args[0] = keep(vx_string("E-1"));
  args[1] = keep(vx_date(820000000));
  /* A severity above the highest one, to see it brought down: 9 goes in and 5, Verbose, is read
     back below. */
  args[2] = keep(vx_int(9));
  args[3] = keep(vx_string("host"));
  args[4] = keep(vx_string("user"));
  /* Index 22 is the message: eleven parts (0 to 10) come before the ten custom fields (11 to 20),
     and the action is 21. */
  args[22] = keep(vx_string("Hello from C"));
  vx_value *entry = keep(vx_send(keep(vx_class("VXLogEntry")),
                                 "initWithEntryID:timeStamp:severity:localHost:localUser:remoteURI:remoteUser:duration:"
                                 "objectID:objectDisplayName:objectType:customField1:customField2:customField3:"
                                 "customField4:customField5:customField6:customField7:customField8:customField9:"
                                 "customField10:action:message:details:pluginID:pluginName:pluginVersion:userComment:",
                                 args, 28, NULL));
  CHECK(vx_kind_of(entry) == VX_OBJECT, "no entry");
  CHECK(vx_int_value(send(entry, "severity", NULL)) == 5, "severity 9 does not read Verbose");
  CHECK(text_is(send(entry, "severityLabel", NULL), "Verbose"), "wrong label");
  const char *report = vx_string_value(send(entry, "plainTextDescription", NULL));
  /* The line breaks in the searched text pin the layout too: each field on an indented line of its
     own, and one blank line between the message and the details, although the details are nil. */
  CHECK(report != NULL && strstr(report, "\n  Severity: Verbose\n") != NULL &&
            strstr(report, "\n  Message: Hello from C\n\nDetails:\n") != NULL,
        "wrong report");
  vx_value *copy = send(entry, "anonymized", NULL);
  /* The host was "host" in the entry and is empty in the copy. The copy must also be another
     object, not the entry altered in place. */
  CHECK(text_is(send(copy, "localHost", NULL), "") && !vx_identical(copy, entry), "wrong anonymised copy");

  /* The first identifier is still in the kept list, so overwriting its place loses nothing. All
     else stays the same, so only the missing identifier can explain the refusal. */
  args[0] = keep(vx_nil());
  vx_value *refused = keep(vx_send(keep(vx_class("VXLogEntry")),
                                   "initWithEntryID:timeStamp:severity:localHost:localUser:remoteURI:remoteUser:"
                                   "duration:objectID:objectDisplayName:objectType:customField1:customField2:"
                                   "customField3:customField4:customField5:customField6:customField7:customField8:"
                                   "customField9:customField10:action:message:details:pluginID:pluginName:"
                                   "pluginVersion:userComment:",
                                   args, 28, NULL));
  /* An exception raised by the framework arrives as an ordinary value of its own kind, so it is
     checked like any other answer. */
  CHECK(vx_kind_of(refused) == VX_EXCEPTION, "a nil entry identifier was accepted");
  return 0;
}

/* Shows a report held by a C container in the view, moves it to a folder through the popup, and
   takes the view off the container before that is destroyed. */
static int crash_report_view(char *failure, size_t failure_size) {
  c_data_container *container = c_data_container_create();
  c_data_container_put(container, "Name", vx_string("Crash from C"));
  c_data_container_put(container, "CrashLog", vx_string("Process: Corvix\n"));
  vx_value *report = c_data_container_object(container);

  /* The delegate reaches this struct through its context pointer, so it must stay in place for as
     long as the view may call the delegate. */
  struct delegate_state state = {NULL, NULL, 0};
  vx_value *item_args[] = {keep(vx_string("Folder")), keep(vx_nil()), keep(vx_string(""))};
  state.folder_item =
      keep(vx_send(keep(vx_class("NSMenuItem")), "initWithTitle:action:keyEquivalent:", item_args, 3, NULL));
  /* The folder's identifier rides on the menu item as its represented object. The view has to pass
     this very object on when the item is chosen. */
  vx_value *folder = keep(vx_uuid("5C5B6F0E-2C1A-4D0B-9E1F-3A2B1C0D9E8F"));
  send(state.folder_item, "setRepresentedObject:", folder);
  const char *protocols[] = {"VXDashboardCrashReportViewControllerDelegate"};
  vx_value *delegate = keep(vx_foreign_object(protocols, 1, delegate_answer, &state));

  vx_value *files = send(keep(vx_class("VXFileManager")), "default", NULL);
  vx_value *view = send(keep(vx_class("VXDashboardCrashReportViewController")), "initWithFileManager:", files);
  CHECK(vx_kind_of(view) == VX_OBJECT, "no view");
  /* The delegate goes in before the report, so it is there to answer when the view wants folder
     items for that report. */
  send(view, "setDelegate:", delegate);
  send(view, "setCrashReportData:", report);
  CHECK(text_is(send(send(view, "textFieldName", NULL), "stringValue", NULL), "Crash from C"), "wrong name");
  CHECK(text_is(send(send(view, "textViewCrashLog", NULL), "string", NULL), "Process: Corvix\n"), "wrong log");

  vx_value *popup = send(view, "popupButtonMoveTo", NULL);
  /* One item of the popup's own plus the delegate's folder item, which therefore sits at index 1. */
  CHECK(vx_int_value(send(popup, "numberOfItems", NULL)) == 2, "the folder item is missing");
  /* Selecting from code is followed by a direct call of the action, in place of a user's click.
     The action gets nil as its sender. */
  send(popup, "selectItemAtIndex:", keep(vx_int(1)));
  send(view, "popupButtonMoveTo_action:", keep(vx_nil()));
  /* Compares identity, not contents: the object has to travel from the menu item through the view
     to the delegate unchanged. */
  CHECK(state.moved_to != NULL && vx_identical(state.moved_to, folder), "the move did not reach the delegate");
  /* Balances the retain in delegate_answer. */
  vx_release(state.moved_to);

  vx_value *not_container = send(view, "setCrashReportData:", keep(vx_string("not a container")));
  CHECK(vx_kind_of(not_container) == VX_EXCEPTION, "a string was taken for a container");

  /* Taken down in order: the view drops the report, then the container's object is released, and
     the container itself goes last, once nothing here uses it. */
  send(view, "setCrashReportData:", keep(vx_nil()));
  c_data_container_release_object(container);
  c_data_container_destroy(container);
  return 0;
}

/* A crash log of the managed program whose file is gone. */
static vx_value *missing_log_answer(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  (void)context;
  (void)args;
  (void)nargs;
  /* The path leads nowhere, so reading the log fails when a report built on it is to be sent. */
  if (strcmp(selector, "logFilePath") == 0) return vx_string("/nonexistent/Corvix.crash");
  if (strcmp(selector, "isDeletable") == 0) return vx_bool(0);
  return vx_nil();
}

/* What the sender's and the simulator's delegates hear: the last selector and its text argument. */
struct heard {
  char selector[128];
  char text[128];
};

/* Notes the selector of every message. The text comes from a lone argument, or from the error's
   description when the second of two arguments is an object; other messages, such as the four-part
   log call, leave the old text standing. */
static vx_value *record_answer(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  struct heard *heard = context;
  /* snprintf cuts off at 127 characters and always ends the text, so a long selector cannot run
     past the buffer. */
  snprintf(heard->selector, sizeof heard->selector, "%s", selector);
  const char *text = NULL;
  if (nargs == 1) text = vx_string_value(args[0]);
  if (nargs == 2 && vx_kind_of(args[1]) == VX_OBJECT) {
    /* The description is a new reference, so it is copied into the buffer first and released
       after. */
    vx_value *description = vx_send(args[1], "localizedDescription", NULL, 0, NULL);
    snprintf(heard->text, sizeof heard->text, "%s", vx_string_value(description) ? vx_string_value(description) : "");
    vx_release(description);
  }
  if (text != NULL) snprintf(heard->text, sizeof heard->text, "%s", text);
  return vx_nil();
}

/* The managed program's localizer: every key comes back as it is. */
static vx_value *echo_key(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  (void)context;
  (void)selector;
  /* The caller owns what a callback returns, so the borrowed argument is retained, to match the
     new values the other callbacks hand out. */
  return nargs > 0 ? vx_retain(args[0]) : vx_nil();
}

/* Takes over the app, system and user parts made by crash_report and joins them to a log whose
   file is missing. It covers a failed send, a simulated crash and the report window. */
static int sender_and_simulator(vx_value *app, vx_value *system, vx_value *user, char *failure, size_t failure_size) {
  const char *log_protocols[] = {"VXCrashLog"};
  vx_value *log = keep(vx_foreign_object(log_protocols, 1, missing_log_answer, NULL));
  vx_value *report_args[] = {log, app, system, user};
  vx_value *report = keep(vx_send(keep(vx_class("VXCrashReport")), "initWithCrashLog:appInfo:systemInfo:userInfo:",
                                  report_args, 4, NULL));
  /* The endpoint is a local one and is not meant to be reached: the report fails while its form
     data is put together. The window below uses the same URL again. */
  vx_value *sender_args[] = {keep(vx_send(keep(vx_class("NSURL")), "URLWithString:",
                                          (vx_value *[]){keep(vx_string("http://127.0.0.1:1/reports"))}, 1, NULL)),
                             report};
  vx_value *sender =
      keep(vx_send(keep(vx_class("VXCrashReportSender")), "initWithEndpointURL:crashReport:", sender_args, 2, NULL));
  CHECK(vx_kind_of(sender) == VX_OBJECT, "no sender");
  struct heard heard = {"", ""};
  const char *sender_protocols[] = {"VXCrashReportSenderDelegate"};
  vx_value *delegate = keep(vx_foreign_object(sender_protocols, 1, record_answer, &heard));
  send(sender, "setDelegate:", delegate);
  send(sender, "sendCrashReport", NULL);
  /* Checked straight after the send without any waiting, so the delegate has to be told before
     sendCrashReport returns. The text names the form data, which tells this failure from one of
     the network. */
  CHECK(strcmp(heard.selector, "crashReportSender:didFailWithError:") == 0 &&
            strcmp(heard.text, "Failed to retrieve form data") == 0,
        "the sender told %s (%s)", heard.selector, heard.text);

  vx_value *simulator = send(keep(vx_class("VXCrashSimulator")), "new", NULL);
  struct heard managed = {"", ""};
  const char *simulator_protocols[] = {"VXCrashSimulatorDelegate"};
  vx_value *simulator_delegate = keep(vx_foreign_object(simulator_protocols, 1, record_answer, &managed));
  send(simulator, "setDelegate:", simulator_delegate);
  /* Despite the selector, the crash is left to the delegate: the framework passes the message on,
     and the callback only writes it down. */
  send(simulator, "simulateCrashByThrowingUnhandledDotNETExceptionWithMessage:", keep(vx_string("from C")));
  CHECK(strcmp(managed.text, "from C") == 0, "the simulator's delegate heard \"%s\"", managed.text);

  /* The crash report window over a foreign log, logger, localizer and delegate. */
  const char *logger_protocols[] = {"VXLogger"};
  /* The logger, and later the window's delegate, write into the same struct as the simulator's
     delegate, so `managed` holds whatever came last from any of them. */
  vx_value *logger = keep(vx_foreign_object(logger_protocols, 1, record_answer, &managed));
  const char *localizer_protocols[] = {"VXLocalizer"};
  vx_value *localizer = keep(vx_foreign_object(localizer_protocols, 1, echo_key, NULL));
  vx_value *window_args[] = {log, sender_args[0], keep(vx_string("")), keep(vx_bool(1)), logger, localizer};
  vx_value *window = keep(vx_send(keep(vx_class("VXCrashReportWindowController")),
                                  "initWithCrashLog:endpointURL:lastUserEmailAddress:lastIncludeSystemInfo:logger:"
                                  "localizer:",
                                  window_args, 6, NULL));
  CHECK(vx_kind_of(window) == VX_OBJECT, "no crash report window");
  const char *window_protocols[] = {"VXCrashReportWindowControllerDelegate"};
  send(window, "setDelegate:", keep(vx_foreign_object(window_protocols, 1, record_answer, &managed)));
  send(window, "show", NULL);
  /* The selector is the last one heard, so the log line has to come after anything the window
     tells its delegate during show. */
  CHECK(strcmp(managed.selector, "logWithMessage:level:category:details:") == 0, "show logged nothing");
  /* A box's state is 1 when ticked. The YES given for the system information shows as a ticked
     box, while the e-mail box starts unticked with its field hidden. */
  CHECK(vx_int_value(send(send(window, "checkBoxIncludeEmail", NULL), "state", NULL)) == 0 &&
            vx_bool_value(send(send(window, "textFieldEmail", NULL), "isHidden", NULL)) &&
            vx_int_value(send(send(window, "checkBoxIncludeSystemInfo", NULL), "state", NULL)) == 1,
        "wrong initial form");
  /* The localizer gives each key back unchanged, so a localized text reads the same as its key. */
  CHECK(text_is(send(send(window, "window", NULL), "title", NULL), "Crash Report"), "wrong title");
  return 0;
}

/* Builds a report from its four parts, checks its JSON and the refusal of a missing log, then
   lends the other three parts to sender_and_simulator. */
static int crash_report(char *failure, size_t failure_size) {
  vx_value *files = send(keep(vx_class("VXFileManager")), "default", NULL);
  vx_value *log_args[] = {keep(vx_string("System.Exception: boom")), files};
  vx_value *log = keep(vx_send(keep(vx_class("VXDotNETCrashLog")), "initWithDotNETExceptionString:fileManager:",
                               log_args, 2, NULL));
  vx_value *app_args[] = {keep(vx_string("Corvix")), keep(vx_string("com.example.corvix")), keep(vx_string("60001")),
                          keep(vx_string("6.0"))};
  vx_value *app = keep(vx_send(keep(vx_class("VXCrashReportAppInfo")),
                               "initWithAppName:bundleIdentifier:appVersion:appVersionShort:", app_args, 4, NULL));
  vx_value *system = send(keep(vx_class("VXCrashReportSystemInfo")), "empty", NULL);
  /* The quotation marks in the comment are there to test escaping in the JSON. */
  vx_value *user_args[] = {keep(vx_string("a@b.c")), keep(vx_string("from \"C\""))};
  vx_value *user =
      keep(vx_send(keep(vx_class("VXCrashReportUserInfo")), "initWithEmailAddress:userComment:", user_args, 2, NULL));
  vx_value *report_args[] = {log, app, system, user};
  vx_value *report = keep(vx_send(keep(vx_class("VXCrashReport")), "initWithCrashLog:appInfo:systemInfo:userInfo:",
                                  report_args, 4, NULL));
  CHECK(vx_kind_of(report) == VX_OBJECT, "no report");
  vx_value *error = NULL;
  const char *json = vx_string_value(keep(vx_send(report, "jsonStringWithError:", NULL, 0, &error)));
  /* Looks for the key and its value with the inner quotes escaped and a space after the colon, so
     the spacing of the JSON matters as well. */
  CHECK(error == NULL && json != NULL && strstr(json, "\"userComment\": \"from \\\"C\\\"\"") != NULL,
        "wrong JSON: %s", json ? json : "none");
  /* Only the log is nil, and the other parts are those that just made a valid report, so the
     exception can only be about the log. */
  vx_value *missing[] = {keep(vx_nil()), app, system, user};
  CHECK(vx_kind_of(keep(vx_send(keep(vx_class("VXCrashReport")), "initWithCrashLog:appInfo:systemInfo:userInfo:",
                                missing, 4, NULL))) == VX_EXCEPTION,
        "a report without a log was made");
  return sender_and_simulator(app, system, user, failure, failure_size);
}

int diagnostics_scenario(const char *framework_library, char *failure, size_t failure_size) {
  CHECK(dlopen(framework_library, RTLD_NOW | RTLD_GLOBAL) != NULL, "dlopen: %s", dlerror());
  /* Each part runs only if the ones before it passed, so `failure` keeps the first message. A
     failed part still comes back here, and the loop below releases what it had kept, newest first. */
  int status = analytics(failure, failure_size);
  if (status == 0) status = log_entry(failure, failure_size);
  if (status == 0) status = crash_report_view(failure, failure_size);
  if (status == 0) status = crash_report(failure, failure_size);
  while (owned_count > 0) vx_release(owned[--owned_count]);
  return status;
}
