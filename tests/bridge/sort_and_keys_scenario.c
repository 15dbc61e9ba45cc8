/*
 * Runs the custom sort dialog and the key-sequence editor with collaborators written as C
 * callbacks. The dialog takes its texts from the localizer and is run between setting a record and
 * reading one back. The editor gets replacement tokens from its delegate and reaches the native UI
 * manager through the token manager. Each callback finds its state through the context pointer,
 * which is a counter, a struct or a bridge value. Those contexts live in the scenario's frame or
 * among the kept values, so they must outlast the objects that use them.
 */
#include "sort_and_keys_scenario.h"

#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/ScenarioCheck.h"
#include "testsupport/ScenarioValues.h"

/* Echoes the key and counts the call in the int behind the context. The key belongs to the caller,
   so it is retained before it is returned as the answer. */
static vx_value *localizer_call(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  int *asked = context;
  (void)selector;
  ++*asked;
  return nargs > 0 ? vx_retain(args[0]) : NULL;
}

/* The context is itself a bridge value, the shared UI manager, and each answer carries a new
   reference to it. */
static vx_value *manager_call(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  (void)args;
  (void)nargs;
  return strcmp(selector, "uiManager") == 0 ? vx_retain(context) : NULL;
}

/* Needs no context because there is a single token, shown as "Tab" and standing for the text
   "{TAB}". Other selectors get NULL, so the token reports no image and no children. */
static vx_value *token_call(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  (void)context;
  (void)args;
  (void)nargs;
  if (strcmp(selector, "displayName") == 0) return vx_string("Tab");
  if (strcmp(selector, "token") == 0) return vx_string("{TAB}");
  return NULL;
}

/* The editor's delegate: how often it was asked, and the tokens it answers. */
struct editor_delegate {
  /* Must be 1 once the editor's view has been loaded. */
  int asked;
  /* Kept by the scenario, not owned by the struct. */
  vx_value *tokens;
};

/* Only the request for tokens is counted, so other delegate messages do not disturb the check on
   the count. The array is retained for each answer, which leaves the scenario's own reference
   intact. */
static vx_value *delegate_call(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  struct editor_delegate *d = context;
  (void)args;
  (void)nargs;
  if (strcmp(selector, "keySequenceViewControllerReplacementTokens:") != 0) return NULL;
  ++d->asked;
  return vx_retain(d->tokens);
}

int sort_and_keys_scenario(const char *framework_library, size_t (*shown_popovers)(void), char *failure,
                           size_t failure_size) {
  owned_count = 0;
  /* The classes below are looked up by name, so the framework must be loaded before them. */
  CHECK(dlopen(framework_library, RTLD_NOW | RTLD_GLOBAL) != NULL, "dlopen: %s", dlerror());

  int asked = 0;
  const char *localizer_protocols[] = {"VXLocalizer"};
  vx_value *localizer = keep(vx_foreign_object(localizer_protocols, 1, localizer_call, &asked));
  vx_value *size[] = {keep(vx_double(32)), keep(vx_double(32))};
  vx_value *image = send(keep(vx_class("NSImage")), "initWithSize:", keep(vx_array(size, 2)));
  vx_value *resource_args[11] = {image};
  /* The ten custom field names are nil here, and the resources must still be made. */
  for (size_t i = 1; i < 11; ++i) resource_args[i] = keep(vx_nil());
  vx_value *resources = keep(made_by("VXCorvaneSortSettingsViewControllerResources",
                                     "initWithHeaderImage:customField1Name:customField2Name:customField3Name:"
                                     "customField4Name:customField5Name:customField6Name:customField7Name:"
                                     "customField8Name:customField9Name:customField10Name:",
                                     resource_args, 11, NULL));
  CHECK(vx_kind_of(resources) == VX_OBJECT, "no sort resources");
  vx_value *dialog_args[] = {localizer, resources, keep(vx_nil())};
  vx_value *dialog = keep(made_by("VXCustomSortWindowController", "initWithLocalizer:resources:parentWindow:", dialog_args, 3, NULL));
  CHECK(vx_kind_of(dialog) == VX_OBJECT, "no custom sort dialog");
  vx_value *no_localizer[] = {keep(vx_nil()), resources, keep(vx_nil())};
  /* The same call as above with a nil localizer. The failure comes back as a value of kind
     VX_EXCEPTION, which is kept and released like other results. */
  CHECK(vx_kind_of(keep(made_by("VXCustomSortWindowController", "initWithLocalizer:resources:parentWindow:", no_localizer, 3,
                                NULL))) == VX_EXCEPTION,
        "a dialog without a localizer was made");
  vx_value *record_args[] = {keep(vx_int(1)), keep(vx_int(2)), keep(vx_int(4)), keep(vx_int(1)),
                             keep(vx_int(0)), keep(vx_int(1)), keep(vx_bool(1))};
  vx_value *record = keep(made_by("VXCorvaneSortSettings",
                                  "initWithSortCriteria1:sortDirection1:sortCriteria2:sortDirection2:sortCriteria3:"
                                  "sortDirection3:applyToSubfolders:",
                                  record_args, 7, NULL));
  /* The record is set before the sheet runs and read after it has answered, so what is read has
     passed through the dialog. */
  send(dialog, "setSortSettings:", record);
  CHECK(vx_bool_value(send(dialog, "runAsModalSheet", NULL)), "OK did not answer YES");
  /* The localizer returns its keys, so a localized text appears as the key itself. */
  CHECK(answers_text(send(dialog, "window", NULL), "title", "Custom Sort"), "the window has another title");
  CHECK(asked > 0, "the localizer was never asked");
  vx_value *read = send(dialog, "sortSettings", NULL);
  /* A different object is required, so the fields compared next come from the dialog and not from
     the record passed in. */
  CHECK(!vx_identical(read, record), "the preset record came back instead of a new one");
  CHECK(vx_int_value(send(read, "sortCriteria1", NULL)) == 1 && vx_int_value(send(read, "sortDirection1", NULL)) == 2 &&
            vx_int_value(send(read, "sortCriteria2", NULL)) == 4 && vx_bool_value(send(read, "applyToSubfolders", NULL)),
        "the record read back differs from the one preset");

  vx_value *shared = send(keep(vx_class("VXReplacementTokenUIManagerImplementation")), "shared", NULL);
  const char *manager_protocols[] = {"VXReplacementTokenManager"};
  /* The UI manager is passed as the context, so manager_call can return it without a struct around
     it. */
  vx_value *manager = keep(vx_foreign_object(manager_protocols, 1, manager_call, shared));
  const char *token_protocols[] = {"VXReplacementToken"};
  vx_value *token = keep(vx_foreign_object(token_protocols, 1, token_call, NULL));
  /* The count starts at 0, and the array holds the one token that the editor will be offered. */
  struct editor_delegate d = {0, keep(vx_array(&token, 1))};
  const char *delegate_protocols[] = {"VXKeySequenceViewControllerDelegate"};
  vx_value *delegate = keep(vx_foreign_object(delegate_protocols, 1, delegate_call, &d));
  vx_value *editor_resource_args[] = {image, keep(vx_string("Keys")), keep(vx_string("Insert"))};
  vx_value *editor_resources = keep(made_by("VXKeySequenceViewControllerResources",
                                            "initWithHeaderImage:headerText:insertButtonText:", editor_resource_args, 3, NULL));
  vx_value *editor_args[] = {editor_resources, manager};
  vx_value *editor = keep(made_by("VXKeySequenceViewController", "initWithResources:replacementTokenManager:", editor_args, 2, NULL));
  CHECK(vx_kind_of(editor) == VX_OBJECT, "no key-sequence editor");
  /* The delegate and the sequence are set before the view is first asked for. The count checked
     below relies on this order, because an editor without a delegate has nobody to ask for tokens. */
  send(editor, "setDelegate:", delegate);
  send(editor, "setKeySequence:", keep(vx_string("{ENTER}")));
  vx_value *rect[] = {keep(vx_double(0)), keep(vx_double(0)), keep(vx_double(500)), keep(vx_double(300))};
  vx_value *window_args[] = {keep(vx_array(rect, 4)), keep(vx_uint(15)), keep(vx_uint(2)), keep(vx_bool(0))};
  vx_value *window = sendv(keep(vx_class("NSWindow")), "initWithContentRect:styleMask:backing:defer:", window_args, 4);
  send(window, "makeKeyAndOrderFront:", keep(vx_nil()));
  /* The first request for the view loads it. It goes into a window because the popover that Insert
     shows needs an anchor that is in one. */
  send(send(window, "contentView", NULL), "addSubview:", send(editor, "view", NULL));
  /* Exactly one request is expected up to this point, neither none nor a repeated one. */
  CHECK(d.asked == 1, "the delegate was asked %d times", d.asked);
  /* "{ENTER}" was set before the view existed, so this also shows that loading the view keeps the
     sequence. */
  CHECK(answers_text(editor, "keySequence", "{ENTER}"), "the editor lost the sequence");
  vx_value *insert = send(editor, "buttonInsert", NULL);
  CHECK(answers_text(insert, "title", "Insert"), "the Insert button has another title");
  /* The counter belongs to the caller and may not start at 0, so only the difference is checked: 2
     before must give 3 after. */
  const size_t before = shown_popovers();
  send(editor, "buttonInsert_action:", insert);
  CHECK(shown_popovers() == before + 1, "Insert showed no popover");
  /* Disabling the editor as a whole must reach its Insert button. */
  send(editor, "setIsEnabled:", keep(vx_bool(0)));
  CHECK(!vx_bool_value(send(insert, "isEnabled", NULL)), "Insert stayed enabled");

  release_kept();
  return 0;
}
