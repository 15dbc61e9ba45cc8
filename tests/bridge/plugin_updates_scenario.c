/*
 * Takes a single update record through three users of it: the outline that lists updates, the
 * detail row and the updates window. Two foreign delegate objects share one callback and one set
 * of counters, and the scenario compares those counters after each step, so the order of the steps
 * matters. Both list takers are also given an array with a string in it and must raise. Made
 * objects go through keep and are released together at the end.
 */
#include "plugin_updates_scenario.h"

#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/ScenarioCheck.h"
#include "testsupport/ScenarioValues.h"

static const char update_selector[] =
    "initWithName:publisherName:smallIcon:largeIcon:fallbackIcon:humanReadableInstalledVersion:"
    "humanReadableUpdateVersion:isInstalledVersionIncompatible:releaseNotesURL:bundleURL:";
/* Differs from the row selector below only in the plural: the outline takes an array of update
   infos, the row takes a single one. */
static const char outline_selector[] =
    "initWithLocalizer:logger:enableURLConnectionLogging:pluginUpdateInfos:warningImage:";
static const char window_selector[] =
    "initWithLocalizer:logger:enableURLConnectionLogging:fileManager:warningImage:genericPluginImage:updatedPlugins:"
    "invocationToCallAfterInstallingPluginUpdates:";
static const char row_selector[] = "initWithLocalizer:logger:enableURLConnectionLogging:pluginUpdateInfo:warningImage:";

/* Gives the first argument's text back as a new string, so localized texts stay as they were asked
   for. */
static vx_value *localizer_call(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  (void)context;
  (void)selector;
  return nargs > 0 ? vx_string(vx_string_value(args[0])) : vx_nil();
}

static vx_value *quiet_call(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  (void)context;
  (void)selector;
  (void)args;
  (void)nargs;
  return vx_nil();
}

/* The managed program's updates window: how often it grew and shrank. */
struct heard {
  int expand;
  int collapse;
  /* Arrives through the window's delegate object, while the other two come through the outline's;
     both write into the same struct. */
  int finish;
};

/* Serves both delegate objects, since the selector alone tells the messages apart. A selector that
   matches none of the three changes no counter, and the answer is nil in each case. */
static vx_value *delegate_call(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  struct heard *heard = context;
  (void)args;
  (void)nargs;
  if (strcmp(selector, "pluginUpdatesViewControllerWillExpand:") == 0) ++heard->expand;
  if (strcmp(selector, "pluginUpdatesViewControllerDidCollapse:") == 0) ++heard->collapse;
  if (strcmp(selector, "pluginUpdatesWindowControllerDidFinish:") == 0) ++heard->finish;
  return vx_nil();
}

int plugin_updates_scenario(const char *framework_library, char *failure, size_t failure_size) {
  /* Starts with an empty list of kept values, whatever an earlier scenario left behind. */
  owned_count = 0;
  CHECK(dlopen(framework_library, RTLD_NOW | RTLD_GLOBAL) != NULL, "dlopen: %s", dlerror());
  CHECK(vx_protocol_exists("VXPluginUpdatesViewControllerDelegate"), "the delegate protocol is not registered");
  struct heard heard = {0, 0, 0};
  vx_value *localizer = keep(vx_foreign_object((const char *[]){"VXLocalizer"}, 1, localizer_call, NULL));
  vx_value *logger = keep(vx_foreign_object((const char *[]){"VXLogger"}, 1, quiet_call, NULL));
  vx_value *delegate =
      keep(vx_foreign_object((const char *[]){"VXPluginUpdatesViewControllerDelegate"}, 1, delegate_call, &heard));

  vx_value *icon = send(keep(vx_class("NSImage")), "new", NULL);
  vx_value *bundle = send(keep(vx_class("NSURL")), "URLWithString:", keep(vx_string("https://repo.example/Sync.pkz")));
  vx_value *nil = keep(vx_nil());
  vx_value *update_args[] = {keep(vx_string("Sync")), keep(vx_string("Corvane")), nil, nil, icon,
                             keep(vx_string("1.0")), keep(vx_string("2.0")), keep(vx_bool(0)), nil, bundle};
  vx_value *update = keep(made_by("VXPluginUpdateInfo", update_selector, update_args, 10, NULL));
  CHECK(vx_kind_of(update) == VX_OBJECT, "no update info");

  /* The outline and, further down, the window are both given this one-element list. */
  vx_value *list = keep(vx_array((vx_value *[]){update}, 1));
  vx_value *outline_args[] = {localizer, logger, keep(vx_bool(0)), list, icon};
  vx_value *outline = keep(made_by("VXPluginUpdatesViewController", outline_selector, outline_args, 5, NULL));
  CHECK(vx_kind_of(outline) == VX_OBJECT, "no updates outline");
  send(outline, "setDelegate:", delegate);
  /* Both heights are whole numbers, which a double holds exactly, so comparing with == is sound. */
  CHECK(vx_double_value(send(outline, "headerRowHeight", NULL)) == 24.0, "the header row is not 24 points");
  CHECK(vx_double_value(send(outline, "detailsRowHeight", NULL)) == 183.0, "the detail row is not 183 points");
  CHECK(vx_count(send(outline, "pluginUpdateInfos", NULL)) == 1, "the updates did not come back");

  /* Asking for the view makes the controller load its interface file. The outline view is
     connected only by then, so this has to come first. */
  send(outline, "view", NULL);
  vx_value *outline_view = send(outline, "outlineView", NULL);
  CHECK(vx_kind_of(outline_view) == VX_OBJECT, "the interface file connected no outline");
  vx_value *click_args[] = {outline_view, update};
  /* Asks the selection question directly, as the outline would on a click. The answer is no,
     because a click on a header opens or closes the row instead of selecting it. */
  vx_value *selected = sendv(outline, "outlineView:shouldSelectItem:", click_args, 2);
  CHECK(!vx_bool_value(selected), "a header row was selected");
  CHECK(heard.expand == 1 && heard.collapse == 0, "opening: the delegate heard %d expansions, %d collapses",
        heard.expand, heard.collapse);
  /* The same question a second time closes the row: the counters go from 1 and 0 to 1 and 1, so
     the expansion must not be counted again. */
  sendv(outline, "outlineView:shouldSelectItem:", click_args, 2);
  CHECK(heard.expand == 1 && heard.collapse == 1, "closing: the delegate heard %d expansions, %d collapses",
        heard.expand, heard.collapse);

  vx_value *row_args[] = {localizer, logger, keep(vx_bool(1)), update, icon};
  vx_value *row = keep(made_by("VXPluginUpdateViewController", row_selector, row_args, 5, NULL));
  CHECK(vx_kind_of(row) == VX_OBJECT, "no detail row");
  send(row, "hideReleaseNotesView", NULL);
  /* The record holds the bare publisher name; the row puts "by " in front of it. */
  CHECK(answers_text(send(row, "textFieldPluginPublisher", NULL), "stringValue", "by Corvane"),
        "the publisher field was not filled");

  /* The valid record comes first, so a check of the first element alone would let this list
     through. */
  vx_value *mixed = keep(vx_array((vx_value *[]){update, keep(vx_string("Sync"))}, 2));
  vx_value *mixed_args[] = {localizer, logger, keep(vx_bool(0)), mixed, icon};
  vx_value *refused = keep(made_by("VXPluginUpdatesViewController", outline_selector, mixed_args, 5, NULL));
  CHECK(vx_kind_of(refused) == VX_EXCEPTION && strcmp(vx_exception_name(refused), "NSInvalidArgumentException") == 0,
        "a list holding a text was taken");

  CHECK(vx_protocol_exists("VXPluginUpdatesWindowControllerDelegate"), "the window's delegate protocol is not registered");
  /* A second foreign object is needed because this one adopts the window's protocol; the callback
     and counters are the same. */
  vx_value *window_delegate =
      keep(vx_foreign_object((const char *[]){"VXPluginUpdatesWindowControllerDelegate"}, 1, delegate_call, &heard));
  vx_value *file_manager = send(keep(vx_class("VXFileManager")), "new", NULL);
  /* The icon stands in both image slots, and the final nil means there is no invocation to call
     after installing. */
  vx_value *window_args[] = {localizer, logger, keep(vx_bool(0)), file_manager, icon, icon, list, nil};
  vx_value *window = keep(made_by("VXPluginUpdatesWindowController", window_selector, window_args, 8, NULL));
  CHECK(vx_kind_of(window) == VX_OBJECT, "no updates window");
  send(window, "setDelegate:", window_delegate);
  CHECK(answers_text(window, "windowNibName", "VXPluginUpdatesWindow"), "the window names another interface file");
  /* The window is shown, without a parent, before its button is read, so the interface file has
     been loaded by then. */
  send(window, "showCenteredRelativeToParentWindow:", nil);
  CHECK(answers_text(send(window, "buttonUpdateAll", NULL), "title", "Update all"), "the Update all button is untitled");
  send(window, "dismiss", NULL);
  /* Exactly one message is expected; a second one for the same closing would fail as well. */
  CHECK(heard.finish == 1, "closing told the delegate %d times", heard.finish);
  /* Repeats the accepted window arguments with only the list exchanged. */
  vx_value *mixed_window_args[] = {localizer, logger, keep(vx_bool(0)), file_manager, icon, icon, mixed, nil};
  vx_value *refused_window = keep(made_by("VXPluginUpdatesWindowController", window_selector, mixed_window_args, 8, NULL));
  CHECK(vx_kind_of(refused_window) == VX_EXCEPTION, "the window took a list holding a text");

  release_kept();
  return 0;
}
