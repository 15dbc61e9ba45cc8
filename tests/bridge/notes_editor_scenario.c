/*
 * Checks the HTML editor's stored text and enabled state, then the notes viewer's Edit button,
 * with C functions serving as the viewer's localizer and delegate. The inner function holds all
 * the steps, and the exported one loads the library before it and cleans up after it. Edit
 * requests are gathered in a struct that the delegate receives as its context.
 */
#include "notes_editor_scenario.h"

#include <dlfcn.h>
#include <string.h>

#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/ScenarioCheck.h"
#include "testsupport/ScenarioValues.h"

static vx_value *localizer(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  (void)context;
  (void)selector;
  /* Echoes the key as its own translation, so a localized title equals its key. The result is
     handed over to the caller, hence the retain on a borrowed argument. */
  return nargs > 0 ? vx_retain(args[0]) : vx_string("");
}

struct edit_requests {
  int calls;
  char identifier[40];
};

static vx_value *delegate(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  struct edit_requests *heard = context;
  if (strcmp(selector, "notesViewController:editNoteForObjectWithID:") == 0 && nargs == 2) {
    ++heard->calls;
    vx_value *text = vx_send(args[1], "UUIDString", NULL, 0, NULL);
    if (text != NULL && vx_kind_of(text) == VX_STRING) {
      /* Copies at most 39 characters and leaves the last byte alone. That byte is zero from the
         initializer in the scenario, so the text stays terminated; a UUID string needs 36. */
      strncpy(heard->identifier, vx_string_value(text), sizeof heard->identifier - 1);
    }
    vx_release(text);
  }
  return NULL;
}

static int scenario(char *failure, size_t failure_size) {
  vx_value *rect[] = {keep(vx_double(0)), keep(vx_double(0)), keep(vx_double(300)), keep(vx_double(200))};
  vx_value *editor = send(keep(vx_class("VXHTMLEditor")), "initWithFrame:", keep(vx_array(rect, 4)));
  CHECK(vx_kind_of(editor) == VX_OBJECT && strcmp(vx_class_name(editor), "VXHTMLEditor") == 0, "no VXHTMLEditor");
  CHECK(vx_bool_value(send(editor, "isKindOfClass:", keep(vx_class("NSControl")))), "the editor is not a control");
  /* The text mixes an apostrophe, double quotes and tags, so a round trip that escaped or dropped
     one of them would fail the comparison. */
  send(editor, "setStringValue:", keep(vx_string("<p>it's \"here\"</p>")));
  CHECK(strcmp(vx_string_value(send(editor, "stringValue", NULL)), "<p>it's \"here\"</p>") == 0,
        "the text written before the load did not read back");
  send(editor, "setEnabled:", keep(vx_bool(0)));
  CHECK(!vx_bool_value(send(editor, "isEnabled", NULL)), "the editor still reads as enabled");

  const char *localizer_protocols[] = {"VXLocalizer"};
  vx_value *translations = keep(vx_foreign_object(localizer_protocols, 1, localizer, NULL));
  vx_value *controller = send(keep(vx_class("VXNotesViewController")), "initWithLocalizer:", translations);
  CHECK(vx_kind_of(controller) == VX_OBJECT, "no VXNotesViewController");
  CHECK(vx_protocol_exists("VXNotesViewControllerDelegate"), "no VXNotesViewControllerDelegate protocol");

  struct edit_requests heard = {0, ""};
  const char *delegate_protocols[] = {"VXNotesViewControllerDelegate"};
  vx_value *receiver = keep(vx_foreign_object(delegate_protocols, 1, delegate, &heard));
  send(controller, "setDelegate:", receiver);
  /* The delegate is already set at this point, so its silence shows that the missing note, not a
     missing delegate, holds the request back. */
  send(controller, "buttonEdit_action:", keep(vx_nil()));
  CHECK(heard.calls == 0, "Edit was sent before any note was shown");

  /* The letters are upper case because UUIDString answers in upper case and the later strcmp is
     case-sensitive. */
  vx_value *show[] = {keep(vx_uuid("0E984725-C51C-4BF4-9960-E1C80E27ABA0")), keep(vx_string("Server")),
                      keep(vx_string("<p>note</p>")), keep(vx_nil())};
  sendv(controller, "showNoteForObjectID:displayName:noteText:icon:", show, 4);
  CHECK(strcmp(vx_string_value(send(send(controller, "buttonEdit", NULL), "title", NULL)), "Edit") == 0,
        "the Edit button is not titled through the localizer");
  send(controller, "buttonEdit_action:", keep(vx_nil()));
  CHECK(heard.calls == 1 && strcmp(heard.identifier, "0E984725-C51C-4BF4-9960-E1C80E27ABA0") == 0,
        "the delegate heard %d edit requests (%s)", heard.calls, heard.identifier);
  return 0;
}

int notes_editor_scenario(const char *framework_library, char *failure, size_t failure_size) {
  owned_count = 0;
  CHECK(dlopen(framework_library, RTLD_NOW | RTLD_GLOBAL) != NULL, "dlopen: %s", dlerror());
  /* The checks run in a function of their own because a failed CHECK returns at once; this way
     release_kept runs on success and on failure alike. */
  const int status = scenario(failure, failure_size);
  release_kept();
  return status;
}
