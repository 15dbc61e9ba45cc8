/*
 * Drives a log viewer whose localizer, logger, stores and delegate are all C callbacks. What they
 * hear is gathered in one `heard`, so after each action the scenario can compare the calls made
 * with the number of entries shown. The steps build on each other: the first refresh fills the
 * cache that the search filters, and the listing count carries on through clearing, opening a file
 * and changing the interval. A step added in between must therefore allow for the counts expected
 * later.
 */
#include "log_viewer_scenario.h"

#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/ScenarioCheck.h"
#include "testsupport/ScenarioValues.h"

/* What the managed program's objects heard. */
struct heard {
  /* Set before the first refresh and handed out by both stores. */
  vx_value *entries;
  /* Counts the listings of both stores together, as they share this struct. */
  int listings;
  int clearings;
  int store_asked;
  /* The store the delegate offers when a log file is opened. */
  vx_value *other_store;
  char last_logged[128];
};

/* Gives the first argument back as its own translation, whatever the selector; a call without
   arguments gets nil. */
static vx_value *localizer_call(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  (void)context;
  (void)selector;
  return nargs > 0 ? vx_string(vx_string_value(args[0])) : vx_nil();
}

/* Keeps the text of the last message only, cut to 127 characters if it is longer. */
static vx_value *logger_call(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  struct heard *heard = context;
  if (strcmp(selector, "logWithMessage:level:category:details:") == 0 && nargs == 4)
    snprintf(heard->last_logged, sizeof heard->last_logged, "%s", vx_string_value(args[0]));
  return vx_nil();
}

/* Serves both stores. The entries are retained for the caller, so that the kept reference outlasts
   repeated listings. Clearing only counts and answers YES: the same entries are still listed
   afterwards. */
static vx_value *store_call(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  struct heard *heard = context;
  (void)args;
  (void)nargs;
  if (strcmp(selector, "logEntriesWithError:") == 0) {
    ++heard->listings;
    return vx_retain(heard->entries);
  }
  if (strcmp(selector, "clearWithError:") == 0) {
    ++heard->clearings;
    return vx_bool(1);
  }
  if (strcmp(selector, "enabled") == 0) return vx_bool(1);
  if (strcmp(selector, "logLevel") == 0) return vx_int(5);
  return vx_nil();
}

static vx_value *delegate_call(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  struct heard *heard = context;
  (void)args;
  (void)nargs;
  /* NO lets the clear button go ahead without putting up a warning that somebody would have to
     answer. */
  if (strcmp(selector, "logViewerViewControllerShouldShowClearLogWarning:") == 0) return vx_bool(0);
  if (strcmp(selector, "logViewerViewController:logStoreForFileAtPath:error:") == 0) {
    ++heard->store_asked;
    return vx_retain(heard->other_store);
  }
  return vx_nil();
}

/* Builds an entry with an identifier, time, severity, host, user and message; the other 22 of its
   28 fields are nil. */
static vx_value *log_entry(const char *identifier, const char *message) {
  vx_value *args[28];
  /* Each slot needs a value of the bridge, so all are filled with nil first and the wanted ones
     replaced. The positions follow the selector: message is its 23rd part, hence index 22. */
  for (size_t i = 0; i < 28; ++i) args[i] = keep(vx_nil());
  args[0] = keep(vx_string(identifier));
  args[1] = keep(vx_date(820000000));
  args[2] = keep(vx_int(3));
  args[3] = keep(vx_string("host"));
  args[4] = keep(vx_string("user"));
  args[22] = keep(vx_string(message));
  return sendv(keep(vx_class("VXLogEntry")),
               "initWithEntryID:timeStamp:severity:localHost:localUser:remoteURI:remoteUser:duration:"
               "objectID:objectDisplayName:objectType:customField1:customField2:customField3:"
               "customField4:customField5:customField6:customField7:customField8:customField9:"
               "customField10:action:message:details:pluginID:pluginName:pluginVersion:userComment:",
               args, 28);
}

/* Reads the number from the viewer's text field, so it checks what the user sees and not just what
   was loaded. */
static int count_is(vx_value *viewer, const char *expected) {
  return answers_text(send(viewer, "textFieldNumberOfEntries", NULL), "stringValue", expected);
}

int log_viewer_scenario(const char *framework_library, const char *log_file, char *failure, size_t failure_size) {
  owned_count = 0;
  CHECK(dlopen(framework_library, RTLD_NOW | RTLD_GLOBAL) != NULL, "dlopen: %s", dlerror());
  struct heard heard = {0};
  vx_value *entries[] = {log_entry("E-1", "first entry"), log_entry("E-2", "second entry")};
  heard.entries = keep(vx_array(entries, 2));

  /* The protocol lists are compound literals in the function's own block, so they stay valid until
     it returns. */
  vx_value *localizer = keep(vx_foreign_object((const char *[]){"VXLocalizer"}, 1, localizer_call, NULL));
  vx_value *logger = keep(vx_foreign_object((const char *[]){"VXLogger"}, 1, logger_call, &heard));
  vx_value *store = keep(vx_foreign_object((const char *[]){"VXLogStore"}, 1, store_call, &heard));
  /* Same callback and context as the first store. Only the object's identity tells the two apart,
     which is what the vx_identical check below relies on. */
  heard.other_store = keep(vx_foreign_object((const char *[]){"VXLogStore"}, 1, store_call, &heard));
  vx_value *delegate =
      keep(vx_foreign_object((const char *[]){"VXLogViewerViewControllerDelegate"}, 1, delegate_call, &heard));
  CHECK(vx_protocol_exists("VXLogStore") && vx_protocol_exists("VXLogViewerViewControllerDelegate"),
        "the protocols are not registered");

  vx_value *image = send(keep(vx_class("NSImage")), "initWithSize:",
                         keep(vx_array((vx_value *[]){keep(vx_double(16)), keep(vx_double(16))}, 2)));
  /* One picture serves for all seven icons, as the scenario does not look at them. */
  vx_value *images[7] = {image, image, image, image, image, image, image};
  vx_value *resources = sendv(keep(vx_class("VXLogViewerViewControllerResources")),
                              "initWithRefreshButtonIcon:severityIconActivity:severityIconInformation:"
                              "severityIconWarning:severityIconError:severityIconDebug:severityIconVerbose:",
                              images, 7);
  CHECK(vx_kind_of(resources) == VX_OBJECT, "no resources");
  vx_value *files = send(keep(vx_class("VXFileManager")), "default", NULL);
  CHECK(strcmp(vx_class_name(files), "VXFileManager") == 0, "no file manager");
  vx_value *viewer_args[] = {localizer, logger, files, keep(vx_string("log")), store, resources};
  vx_value *viewer = sendv(keep(vx_class("VXLogViewerViewController")),
                           "initWithLocalizer:logger:fileManager:logFileExtension:logStore:resources:", viewer_args, 6);
  CHECK(vx_kind_of(viewer) == VX_OBJECT, "no viewer");
  send(viewer, "setDelegate:", delegate);
  /* The store already has two entries to give, so a count of "0" without a listing shows that
     nothing loads before the first refresh. */
  CHECK(count_is(viewer, "0") && heard.listings == 0, "the viewer loaded on its own");

  send(viewer, "buttonRefresh_action:", keep(vx_nil()));
  CHECK(heard.listings == 1 && count_is(viewer, "2"), "refresh showed no two entries");
  vx_value *search = send(viewer, "searchFieldMain", NULL);
  /* "SECOND" must match "second entry" regardless of case and leave out "first entry". The listing
     count staying at 1 shows that the filter works on entries already loaded. */
  send(search, "setStringValue:", keep(vx_string("SECOND")));
  send(viewer, "searchFieldMain_action:", search);
  CHECK(heard.listings == 1 && count_is(viewer, "1"), "the filter did not keep one entry from the cache");

  /* The delegate declines the warning, so the store is cleared at once and listed again, which
     takes the listings from 1 to 2. */
  send(viewer, "buttonClear_action:", keep(vx_nil()));
  CHECK(heard.clearings == 1 && heard.listings == 2, "clearing without a warning did not clear and reload");

  /* No file has been opened yet, so the button must log this message; the check has to come before
     openLogFileAtPath:. */
  send(viewer, "buttonRevealInFinder_action:", keep(vx_nil()));
  CHECK(strcmp(heard.last_logged, "No log file opened") == 0, "reveal logged \"%s\"", heard.last_logged);

  /* The viewer gets its store for the file from the delegate, and must ask for it exactly once. */
  send(viewer, "openLogFileAtPath:", keep(vx_string(log_file)));
  CHECK(heard.store_asked == 1, "the delegate was not asked for a store");
  CHECK(vx_identical(send(viewer, "logStore", NULL), heard.other_store), "the delegate's store was not installed");

  send(viewer, "setAutoRefreshInterval:", keep(vx_double(0.5)));
  CHECK(vx_double_value(send(viewer, "autoRefreshInterval", NULL)) == 0.5, "the interval was not kept");
  /* Still 2 from the reload after clearing: neither opening the file nor setting the interval has
     listed any entries. */
  CHECK(heard.listings == 2, "a change of interval while off loaded");

  release_kept();
  return 0;
}
