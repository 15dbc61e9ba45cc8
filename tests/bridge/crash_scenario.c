/*
 * Takes a crash log through its whole path: it is saved into the folder, listed from there and
 * picked as the latest one by a collector. A JSON report is then translated, and a text report
 * written by hand is opened to read its two versions. The steps share the folder, so their order
 * matters. Values are released by hand, either in text_is or in the list at the end.
 */
#include "crash_scenario.h"

#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/ScenarioCheck.h"

/* Takes over the value and releases it, so a call's result can be passed in directly. The
   comparison comes before the release because the text is read from the value; a value without
   text counts as different. */
static int text_is(vx_value *value, const char *expected) {
  const char *text = vx_string_value(value);
  int same = text != NULL && strcmp(text, expected) == 0;
  vx_release(value);
  return same;
}

int crash_scenario(const char *framework_library, const char *folder, char *failure, size_t failure_size) {
  CHECK(dlopen(framework_library, RTLD_NOW | RTLD_GLOBAL) != NULL, "dlopen: %s", dlerror());

  vx_value *files_class = vx_class("VXFileManager");
  vx_value *files = vx_send(files_class, "default", NULL, 0, NULL);
  vx_value *log_class = vx_class("VXDotNETCrashLog");
  vx_value *make_args[] = {vx_string("System.Exception: boom"), files};
  vx_value *log = vx_send(log_class, "initWithDotNETExceptionString:fileManager:", make_args, 2, NULL);
  CHECK(vx_kind_of(log) == VX_OBJECT, "no crash log");
  vx_value *directory = vx_string(folder);
  /* The later calls reuse this variable, so the translation check also depends on it still being
     NULL. */
  vx_value *error = NULL;
  vx_value *saved = vx_send(log, "saveToDirectoryAtPath:error:", &directory, 1, &error);
  CHECK(error == NULL && vx_kind_of(saved) == VX_STRING, "the log was not saved");

  vx_value *list_args[] = {directory, files};
  vx_value *listed = vx_send(log_class, "validCrashLogsInDirectoryPath:fileManager:", list_args, 2, NULL);
  /* The count of exactly one relies on the folder having been empty before the save. */
  CHECK(vx_count(listed) == 1, "%zu logs listed", vx_count(listed));

  vx_value *collector_class = vx_class("VXCrashLogCollector");
  vx_value *collector_args[] = {directory, directory, files};
  vx_value *collector = vx_send(collector_class, "initWithDotNETCrashLogsDirectoryPath:nativeCrashLogsDirectoryPath:fileManager:",
                                collector_args, 3, NULL);
  vx_value *no_date = vx_nil();
  vx_value *latest = vx_send(collector, "latestPresentableCrashLogWithLastCrashReportDate:", &no_date, 1, NULL);
  CHECK(text_is(vx_send(latest, "logContent", NULL, 0, NULL), "System.Exception: boom"), "wrong latest log");

  vx_value *translator = vx_class("VXIPSCrashTranslator");
  vx_value *json = vx_string("{\"incident_id\":\"E1\"}\n{\"procName\":\"Corvix\"}");
  vx_value *translated = vx_send(translator, "convertJSONString:error:", &json, 1, &error);
  const char *text = vx_string_value(translated);
  /* Only the first 24 characters are compared, which is the length of the expected line with its
     line break. */
  CHECK(error == NULL && text != NULL && strncmp(text, "Incident Identifier: E1\n", 24) == 0, "wrong translation");

  /* A classic report read back through the two out-parameters. */
  char report_path[4096];
  /* Written only after the listing and the collector have run, so neither of them meets this
     second file. */
  snprintf(report_path, sizeof report_path, "%s/Corvix-2026-12-18-090503.crash", folder);
  FILE *report = fopen(report_path, "w");
  CHECK(report != NULL, "cannot write the report");
  fputs("Process: Corvix\nVersion: 6.0.1 (60001)\n", report);
  fclose(report);
  vx_value *native_class = vx_class("VXNativeCrashLog");
  vx_value *open_args[] = {vx_string(report_path), files};
  vx_value *native = vx_send(native_class, "initWithLogFilePath:fileManager:error:", open_args, 2, &error);
  /* The call fills these two holders: from "6.0.1 (60001)" the part in brackets becomes the app
     version and the part before it the short one. */
  vx_value *app = vx_reference(NULL), *short_app = vx_reference(NULL);
  vx_value *out_args[] = {app, short_app};
  vx_value *found = vx_send(native, "logContentExtractAppVersion:shortAppVersion:", out_args, 2, NULL);
  CHECK(vx_bool_value(found) == 1, "no version found");
  CHECK(text_is(vx_reference_value(app), "60001"), "wrong app version");
  CHECK(text_is(vx_reference_value(short_app), "6.0.1"), "wrong short version");

  /* The arguments created inside the arrays are listed by index. What went through text_is is left
     out, as it was released there. */
  vx_value *owned[] = {files_class, files, log_class, make_args[0], log, directory, saved, listed, collector_class,
                       collector, latest, translator, json, translated, native_class, open_args[0], native, app,
                       short_app, found};
  for (size_t i = 0; i < sizeof owned / sizeof owned[0]; ++i) vx_release(owned[i]);
  return 0;
}
