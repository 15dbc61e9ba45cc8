/*
 * Takes the framework's dialogs and small controls through short user actions, with C callbacks
 * playing the token picker, the token, the move context and the localizer. The callbacks that need
 * memory keep it in structs on the scenario's stack, and the checks read those structs directly.
 * One window serves several steps: it is the parent of the move sheet, then the host of the to-do
 * button and the target of its mouse events. Invalid input is tried as well, and is expected to
 * come back as an exception value that the scenario can inspect.
 */
#include "object_dialogs_scenario.h"

#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/ScenarioCheck.h"
#include "testsupport/ScenarioValues.h"

/* A picker that remembers whether it has a delegate and how often it was shown. */
struct picker {
  /* Follows the latest setDelegate: message, so a nil delegate clears it again. */
  int has_delegate;
  int shown;
};

/* Records the two messages of interest and answers NULL to everything. The argument count is
   tested before args[0] is read. */
static vx_value *picker_call(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  struct picker *p = context;
  if (strcmp(selector, "setDelegate:") == 0 && nargs == 1) p->has_delegate = vx_kind_of(args[0]) != VX_NIL;
  if (strcmp(selector, "showRelativeToView:") == 0) ++p->shown;
  return NULL;
}

static vx_value *token_call(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  (void)context;
  (void)args;
  (void)nargs;
  if (strcmp(selector, "token") == 0) return vx_string("{PASSWORD}");
  return NULL;
}

/* The move's context: the count it reports and what the sheet wrote into it. */
struct context {
  int cancel;
  int fix;
};

/* Acts as a small property store: the setters write into the struct and the getters read it back,
   so the sheet sees its own decisions. The count is fixed at 12, a number the subtitle check later
   looks for. Each answer is a new value handed to the caller. */
static vx_value *context_call(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  struct context *c = context;
  if (strcmp(selector, "numberOfObjects") == 0) return vx_int(12);
  if (strcmp(selector, "setCancel:") == 0 && nargs == 1) c->cancel = vx_bool_value(args[0]);
  if (strcmp(selector, "setFixReferenceIDs:") == 0 && nargs == 1) c->fix = vx_bool_value(args[0]);
  if (strcmp(selector, "cancel") == 0) return vx_bool(c->cancel);
  if (strcmp(selector, "fixReferenceIDs") == 0) return vx_bool(c->fix);
  return NULL;
}

static vx_value *localizer_call(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  (void)context;
  (void)selector;
  /* Returns the key itself, retained because the caller receives a reference of its own. The
     English text expected in the subtitle is therefore the untranslated key with the count filled
     in. */
  return nargs > 0 ? vx_retain(args[0]) : NULL;
}

int object_dialogs_scenario(const char *framework_library, char *failure, size_t failure_size) {
  owned_count = 0;
  CHECK(dlopen(framework_library, RTLD_NOW | RTLD_GLOBAL) != NULL, "dlopen: %s", dlerror());
  CHECK(vx_protocol_exists("VXReplacementTokenPicker"), "no picker protocol");
  CHECK(vx_protocol_exists("VXCrossDocumentMoveContext"), "no move context protocol");

  struct picker p = {0, 0};
  const char *picker_protocols[] = {"VXReplacementTokenPicker"};
  vx_value *picker = keep(vx_foreign_object(picker_protocols, 1, picker_call, &p));
  vx_value *manager = send(keep(vx_class("VXReplacementTokenUIManagerImplementation")), "shared", NULL);
  vx_value *handler = send(manager, "createTokenPickerHandlerWithPicker:", picker);
  CHECK(vx_kind_of(handler) == VX_OBJECT, "no handler");
  /* Creating the handler must already have made it the picker's delegate, before anything is
     shown. */
  CHECK(p.has_delegate, "the handler is not the picker's delegate");
  vx_value *field = send(keep(vx_class("NSTextField")), "new", NULL);
  /* The field starts with text in it, so the later check can tell appending from replacing: "pw="
     plus "{PASSWORD}" has to give "pw={PASSWORD}". */
  send(field, "setStringValue:", keep(vx_string("pw=")));
  vx_value *show_args[] = {field, field};
  /* Showing comes before the selection because this call tells the handler which field the token
     goes into. The field also serves as the view the picker is placed against. */
  sendv(handler, "showForTargetTextField:relativeToView:", show_args, 2);
  CHECK(p.shown == 1, "the picker was shown %d times", p.shown);
  const char *token_protocols[] = {"VXReplacementToken"};
  vx_value *token = keep(vx_foreign_object(token_protocols, 1, token_call, NULL));
  vx_value *pick_args[] = {picker, token};
  /* Plays the picker's part by reporting a selection to the handler, which then asks the token for
     its text through token_call. */
  sendv(handler, "replacementTokenPicker:didSelectToken:", pick_args, 2);
  const char *text = vx_string_value(send(field, "stringValue", NULL));
  CHECK(strcmp(text, "pw={PASSWORD}") == 0, "the field holds %s", text);
  vx_value *no_picker = send(manager, "createTokenPickerHandlerWithPicker:", keep(vx_nil()));
  CHECK(vx_kind_of(no_picker) == VX_EXCEPTION, "a handler without a picker was made");

  vx_value *rect[] = {keep(vx_double(0)), keep(vx_double(0)), keep(vx_double(700)), keep(vx_double(500))};
  vx_value *window_args[] = {keep(vx_array(rect, 4)), keep(vx_uint(15)), keep(vx_uint(2)), keep(vx_bool(0))};
  vx_value *window = sendv(keep(vx_class("NSWindow")), "initWithContentRect:styleMask:backing:defer:", window_args, 4);
  send(window, "makeKeyAndOrderFront:", keep(vx_nil()));
  const char *localizer_protocols[] = {"VXLocalizer"};
  vx_value *localizer = keep(vx_foreign_object(localizer_protocols, 1, localizer_call, NULL));
  vx_value *image_size[] = {keep(vx_double(16)), keep(vx_double(16))};
  vx_value *image = send(keep(vx_class("NSImage")), "initWithSize:", keep(vx_array(image_size, 2)));
  vx_value *resource_args[] = {image, image};
  vx_value *resources =
      sendv(keep(vx_class("VXCrossDocumentMoveWindowControllerResources")), "initWithHeaderImage:noteImage:", resource_args, 2);
  struct context c = {0, 0};
  const char *context_protocols[] = {"VXCrossDocumentMoveContext"};
  vx_value *move_context = keep(vx_foreign_object(context_protocols, 1, context_call, &c));
  vx_value *init_args[] = {localizer, resources, window, move_context};
  vx_value *sheet = sendv(keep(vx_class("VXCrossDocumentMoveWindowController")),
                          "initWithLocalizer:resources:parentWindow:context:", init_args, 4);
  CHECK(vx_kind_of(sheet) == VX_OBJECT, "no move sheet");
  send(sheet, "runAsModalSheet", NULL);
  /* Entering state 1 fills in the subtitle, with the 12 taken from the context's numberOfObjects. */
  send(sheet, "setMoveState:", keep(vx_uint(1)));
  vx_value *subtitle = send(send(sheet, "textFieldSubTitle", NULL), "stringValue", NULL);
  CHECK(strcmp(vx_string_value(subtitle), "12 reference(s) affected by move") == 0, "the subtitle reads %s",
        vx_string_value(subtitle));
  vx_value *bad_state = send(sheet, "setMoveState:", keep(vx_uint(7)));
  CHECK(vx_kind_of(bad_state) == VX_EXCEPTION, "state 7 was taken");
  /* Cancel is pressed before waitForDecision is sent, so the decision already exists when the wait
     begins. The context then has to hold cancel 1, while fix keeps its initial 0. */
  send(sheet, "buttonCancel_action:", keep(vx_nil()));
  send(sheet, "waitForDecision", NULL);
  CHECK(c.cancel && !c.fix, "the context holds cancel %d, fix %d", c.cancel, c.fix);
  send(sheet, "closeWindow", NULL);
  CHECK(vx_kind_of(send(window, "attachedSheet", NULL)) == VX_NIL, "the sheet is still attached");

  vx_value *images[8];
  /* Eight separate image objects are made, although they have the same size, so that vx_identical
     can tell which one the button shows. */
  for (size_t i = 0; i < 8; ++i) images[i] = send(keep(vx_class("NSImage")), "initWithSize:", keep(vx_array(image_size, 2)));
  /* The adjacent literals join into one selector with eight parts, and the array follows their
     order: index 0 is imageActive14 and index 3 is imageActiveHover24. */
  vx_value *todo_resources = sendv(keep(vx_class("VXToDoButtonResources")),
                                   "initWithImageActive14:imageActive24:imageActiveHover14:imageActiveHover24:"
                                   "imageCompleted14:imageCompleted24:imageCompletedHover14:imageCompletedHover24:",
                                   images, 8);
  CHECK(vx_kind_of(todo_resources) == VX_OBJECT, "no to-do images");
  images[3] = keep(vx_nil());
  vx_value *holey = sendv(keep(vx_class("VXToDoButtonResources")),
                          "initWithImageActive14:imageActive24:imageActiveHover14:imageActiveHover24:"
                          "imageCompleted14:imageCompleted24:imageCompletedHover14:imageCompletedHover24:",
                          images, 8);
  CHECK(vx_kind_of(holey) == VX_EXCEPTION, "a to-do image set with a hole was made");
  /* The button covers 10 to 30 on both axes. A release at (15, 15) therefore falls inside it and
     one at (200, 15) outside. */
  vx_value *todo_rect[] = {keep(vx_double(10)), keep(vx_double(10)), keep(vx_double(20)), keep(vx_double(20))};
  vx_value *todo = send(keep(vx_class("VXToDoButton")), "initWithFrame:", keep(vx_array(todo_rect, 4)));
  send(todo, "setResources:", todo_resources);
  /* Twenty points wide: the 14-point set. */
  CHECK(vx_identical(send(todo, "image", NULL), images[0]), "a new to-do button does not show the open image");
  send(send(window, "contentView", NULL), "addSubview:", todo);
  /* A press whose release, queued on the window, lands inside the button, then one released outside. */
  const double release_x[] = {15, 200};
  for (size_t i = 0; i < 2; ++i) {
    vx_value *at[] = {keep(vx_double(release_x[i])), keep(vx_double(15))};
    vx_value *event_args[] = {keep(vx_uint(2)), keep(vx_array(at, 2)), keep(vx_uint(0)), keep(vx_double(0)),
                              send(window, "windowNumber", NULL), keep(vx_nil()), keep(vx_int(0)),
                              keep(vx_int(1)), keep(vx_double(1))};
    vx_value *release = sendv(keep(vx_class("NSEvent")),
                              "mouseEventWithType:location:modifierFlags:timestamp:windowNumber:context:eventNumber:"
                              "clickCount:pressure:",
                              event_args, 9);
    vx_value *post_args[] = {release, keep(vx_bool(0))};
    /* The release has to be queued before mouseDown: is sent, because the button takes it from the
       queue while handling the press. */
    sendv(window, "postEvent:atStart:", post_args, 2);
    send(todo, "mouseDown:", keep(vx_nil()));
    /* The first pass turns the state from 0 to 1. The second expects 1 again, since a release
       outside must not toggle it back. */
    CHECK(vx_int_value(send(todo, "state", NULL)) == 1, "after release %zu the to-do's state is %lld", i,
          (long long)vx_int_value(send(todo, "state", NULL)));
  }

  vx_value *picker_rect[] = {keep(vx_double(0)), keep(vx_double(0)), keep(vx_double(300)), keep(vx_double(100))};
  vx_value *screens = send(keep(vx_class("VXScreenSelectorView")), "initWithFrame:", keep(vx_array(picker_rect, 4)));
  CHECK(vx_uint_value(send(screens, "selectedScreenNumber", NULL)) == 0, "a new display picker has a selection");
  vx_value *main_number = send(send(keep(vx_class("NSScreen")), "mainScreen", NULL), "vx_screenNumber", NULL);
  send(screens, "setSelectedScreenNumber:", main_number);
  /* Zero is what a new picker reports when it has no selection. Setting it after a real number
     must be ignored, so the main display stays selected. */
  send(screens, "setSelectedScreenNumber:", keep(vx_uint(0)));
  CHECK(vx_uint_value(send(screens, "selectedScreenNumber", NULL)) == vx_uint_value(main_number),
        "the display picker did not keep the main display's number");
  CHECK(vx_identical(send(screens, "selectedScreen", NULL), send(keep(vx_class("NSScreen")), "mainScreen", NULL)),
        "the display picker's selection is not the main display");

  /* Runs while the structs p and c still exist, so the foreign objects that point to them are let
     go before their contexts vanish. */
  release_kept();
  return 0;
}
