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
  int has_delegate;
  int shown;
};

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
  CHECK(p.has_delegate, "the handler is not the picker's delegate");
  vx_value *field = send(keep(vx_class("NSTextField")), "new", NULL);
  send(field, "setStringValue:", keep(vx_string("pw=")));
  vx_value *show_args[] = {field, field};
  sendv(handler, "showForTargetTextField:relativeToView:", show_args, 2);
  CHECK(p.shown == 1, "the picker was shown %d times", p.shown);
  const char *token_protocols[] = {"VXReplacementToken"};
  vx_value *token = keep(vx_foreign_object(token_protocols, 1, token_call, NULL));
  vx_value *pick_args[] = {picker, token};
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
  send(sheet, "setMoveState:", keep(vx_uint(1)));
  vx_value *subtitle = send(send(sheet, "textFieldSubTitle", NULL), "stringValue", NULL);
  CHECK(strcmp(vx_string_value(subtitle), "12 reference(s) affected by move") == 0, "the subtitle reads %s",
        vx_string_value(subtitle));
  vx_value *bad_state = send(sheet, "setMoveState:", keep(vx_uint(7)));
  CHECK(vx_kind_of(bad_state) == VX_EXCEPTION, "state 7 was taken");
  send(sheet, "buttonCancel_action:", keep(vx_nil()));
  send(sheet, "waitForDecision", NULL);
  CHECK(c.cancel && !c.fix, "the context holds cancel %d, fix %d", c.cancel, c.fix);
  send(sheet, "closeWindow", NULL);
  CHECK(vx_kind_of(send(window, "attachedSheet", NULL)) == VX_NIL, "the sheet is still attached");

  release_kept();
  return 0;
}
