/*
 * Runs one alert twice, first as a sheet and then as a popover, and clicks a button each time.
 * Both showings pass the same C callback as their completion block, and it records the result in a
 * struct on the scenario's stack. The scenario reads that struct right after each click, so the
 * completion has to run before performClick: returns. Refusals of a bad button index and of a
 * missing configuration are checked before anything is shown.
 */
#include "alert_scenario.h"

#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/ScenarioCheck.h"
#include "testsupport/ScenarioValues.h"

/* Shared between the scenario and its block. The call count accumulates over both showings, while
   the other two fields hold the latest result. */
struct answer {
  int calls;
  long long index;
  int suppressed;
};

static vx_value *completion(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  struct answer *answer = context;
  /* A block is invoked without a selector and here with one argument, the result. A call of
     another shape leaves the count alone, so the scenario's check on it fails. */
  if (selector != NULL || nargs != 1) return NULL;
  ++answer->calls;
  vx_value *index = vx_send(args[0], "pressedButtonIndex", NULL, 0, NULL);
  vx_value *suppressed = vx_send(args[0], "suppressionButtonState", NULL, 0, NULL);
  answer->index = (long long)vx_int_value(index);
  answer->suppressed = vx_bool_value(suppressed);
  /* These two came straight from vx_send without keep, so they are released here and not by
     release_kept. */
  vx_release(index);
  vx_release(suppressed);
  return NULL;
}

/* The button of that title among the view's subviews, or NULL. */
static vx_value *button_titled(vx_value *view, const char *title) {
  /* Looks at direct subviews only; a button nested deeper is not found. */
  vx_value *subviews = send(view, "subviews", NULL);
  for (size_t i = 0; i < vx_count(subviews); ++i) {
    vx_value *item = keep(vx_item(subviews, i));
    /* Compares the exact class name, so a subclass of NSButton is skipped too. */
    if (strcmp(vx_class_name(item), "NSButton") != 0) continue;
    const char *text = vx_string_value(send(item, "title", NULL));
    if (text != NULL && strcmp(text, title) == 0) return item;
  }
  return NULL;
}

int alert_scenario(const char *framework_library, char *failure, size_t failure_size) {
  owned_count = 0;
  CHECK(dlopen(framework_library, RTLD_NOW | RTLD_GLOBAL) != NULL, "dlopen: %s", dlerror());

  vx_value *configuration = send(keep(vx_class("VXAlertConfiguration")), "new", NULL);
  send(configuration, "setTitle:", keep(vx_string("Close the session?")));
  send(configuration, "setMessage:", keep(vx_nil()));
  send(configuration, "setShowSuppressionButton:", keep(vx_bool(1)));
  vx_value *cancel = send(keep(vx_class("VXAlertButton")), "initWithTitle:", keep(vx_string("Cancel")));
  send(configuration, "setSecondButton:", cancel);
  /* The index comes from the slot: the button was created with a title alone and reads 2 once set
     as the second button. */
  CHECK(vx_int_value(send(cancel, "index", NULL)) == 2, "the second button is not at index 2");
  /* An exception raised by the method comes back as a value, which lets the scenario go on and
     confirm that the index is still 2. */
  vx_value *bad_index = send(cancel, "setIndex:", keep(vx_int(9)));
  CHECK(vx_kind_of(bad_index) == VX_EXCEPTION && strcmp(vx_exception_name(bad_index), "NSInvalidArgumentException") == 0,
        "index 9 was not refused");
  CHECK(vx_int_value(send(cancel, "index", NULL)) == 2, "a refused index changed the button");

  vx_value *no_configuration = send(keep(vx_class("VXAlert")), "initWithConfiguration:", keep(vx_nil()));
  CHECK(vx_kind_of(no_configuration) == VX_EXCEPTION, "an alert without a configuration was made");

  vx_value *window_rect[] = {keep(vx_double(0)), keep(vx_double(0)), keep(vx_double(600)), keep(vx_double(400))};
  vx_value *window_args[] = {keep(vx_array(window_rect, 4)), keep(vx_uint(15)), keep(vx_uint(2)), keep(vx_bool(0))};
  vx_value *window = sendv(keep(vx_class("NSWindow")), "initWithContentRect:styleMask:backing:defer:", window_args, 4);
  vx_value *alert = send(keep(vx_class("VXAlert")), "initWithConfiguration:", configuration);
  /* The -1 values can't be mistaken for a real index or a false state. The blocks get only this
     variable's address, so it has to outlive both showings. */
  struct answer answer = {0, -1, -1};
  vx_value *sheet_args[] = {window, keep(vx_block(completion, &answer))};
  sendv(alert, "beginSheetModalForWindow:completionHandler:", sheet_args, 2);

  vx_value *sheet = send(window, "attachedSheet", NULL);
  CHECK(vx_kind_of(sheet) == VX_OBJECT, "the alert is not a sheet of the window");
  vx_value *content = send(sheet, "contentView", NULL);
  vx_value *box = button_titled(content, "");
  CHECK(box != NULL, "no suppression check box without a caption");
  /* Ticked before Cancel is clicked, since that click ends the sheet and delivers the state to the
     block. */
  send(box, "setState:", keep(vx_int(1)));
  vx_value *pressed = button_titled(content, "Cancel");
  CHECK(pressed != NULL, "no Cancel button in the sheet");
  send(pressed, "performClick:", keep(vx_nil()));

  CHECK(answer.calls == 1, "the block ran %d times", answer.calls);
  CHECK(answer.index == 2 && answer.suppressed == 1, "the result was index %lld, suppressed %d", answer.index,
        answer.suppressed);
  CHECK(vx_kind_of(send(window, "attachedSheet", NULL)) == VX_NIL, "the sheet stayed");

  /* A popover needs a positioning view that is already in a window, hence the addSubview: before
     showing. */
  vx_value *anchor = send(keep(vx_class("NSView")), "new", NULL);
  send(send(window, "contentView", NULL), "addSubview:", anchor);
  vx_value *popover_args[] = {keep(vx_array(window_rect, 4)), anchor, keep(vx_uint(1)), keep(vx_block(completion, &answer))};
  vx_value *shown = sendv(alert, "showAsPopoverRelativeToRect:ofView:preferredEdge:completionHandler:", popover_args, 4);
  CHECK(vx_kind_of(shown) != VX_EXCEPTION, "the popover alert raised %s", vx_exception_reason(shown));
  /* Fetched after showing and through the configuration, without searching the view tree as for
     the sheet. */
  vx_value *ok = send(send(configuration, "firstButton", NULL), "nsButton", NULL);
  CHECK(vx_kind_of(ok) == VX_OBJECT, "the popover alert made no OK button");
  send(ok, "performClick:", keep(vx_nil()));
  /* Two calls are the sheet's one plus this one, and the index changes from 2 to 1 because the
     first button was clicked. */
  CHECK(answer.calls == 2 && answer.index == 1, "the popover answered %d times, index %lld", answer.calls, answer.index);

  release_kept();
  return 0;
}
