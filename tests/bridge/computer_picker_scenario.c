/*
 * Drives the computer picker through the bridge, with a localizer, a logger and a delegate that
 * are C callbacks wrapped as foreign objects. Settings built from plain numbers and text go into
 * the window controller, whose hosts text is read first from the controller and then as the answer
 * of a modal run. The delegate has to be set before that run, because its counts are checked as
 * soon as the run returns. Values passed through keep are used until release_kept ends the
 * scenario.
 */
#include "computer_picker_scenario.h"

#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/ScenarioCheck.h"
#include "testsupport/ScenarioValues.h"

static vx_value *localizer_call(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  (void)context;
  (void)selector;
  /* Hands the first argument back as a new string, so texts come out untranslated; a call without
     arguments gets nil. */
  return nargs > 0 ? vx_string(vx_string_value(args[0])) : vx_nil();
}

static vx_value *quiet_call(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  (void)context;
  (void)selector;
  (void)args;
  (void)nargs;
  return vx_nil();
}

/* The managed program's delegate: how often it heard OK and Cancel. */
struct told {
  int ok;
  int cancel;
};

static vx_value *delegate_call(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  /* The context is the address of the scenario's local counters, so it is valid only until the
     scenario returns. */
  struct told *told = context;
  (void)args;
  (void)nargs;
  if (strcmp(selector, "computerPickerWindowControllerDidClickOK:") == 0) ++told->ok;
  if (strcmp(selector, "computerPickerWindowControllerDidClickCancel:") == 0) ++told->cancel;
  return vx_nil();
}

int computer_picker_scenario(const char *framework_library, char *failure, size_t failure_size) {
  owned_count = 0;
  CHECK(dlopen(framework_library, RTLD_NOW | RTLD_GLOBAL) != NULL, "dlopen: %s", dlerror());
  CHECK(vx_protocol_exists("VXComputerPickerWindowControllerDelegate"), "the delegate protocol is not registered");
  struct told told = {0, 0};
  vx_value *localizer = keep(vx_foreign_object((const char *[]){"VXLocalizer"}, 1, localizer_call, NULL));
  vx_value *logger = keep(vx_foreign_object((const char *[]){"VXLogger"}, 1, quiet_call, NULL));
  vx_value *delegate =
      keep(vx_foreign_object((const char *[]){"VXComputerPickerWindowControllerDelegate"}, 1, delegate_call, &told));

  /* The first four are Booleans passed as integers. 2 has its lowest bit clear, so a conversion
     that kept only that bit would read it as NO. */
  vx_value *settings_args[] = {keep(vx_int(0)), keep(vx_int(2)), keep(vx_int(2)), keep(vx_int(2)),
                               keep(vx_array(NULL, 0)), keep(vx_string("alpha;beta"))};
  vx_value *settings = sendv(keep(vx_class("VXComputerPickerSettings")),
                             "initWithBonjourIsEnabled:customEntryIsEnabled:canAddMultiple:"
                             "supportsMultipleDestinationHosts:serviceTypes:hosts:",
                             settings_args, 6);
  CHECK(vx_kind_of(settings) == VX_OBJECT, "no settings");
  CHECK(vx_bool_value(send(settings, "customEntryIsEnabled", NULL)) && !vx_bool_value(send(settings, "bonjourIsEnabled", NULL)),
        "2 and 0 did not read as YES and NO");

  vx_value *image = send(keep(vx_class("NSImage")), "initWithSize:",
                         keep(vx_array((vx_value *[]){keep(vx_double(32)), keep(vx_double(32))}, 2)));
  vx_value *image_args[] = {image, image};
  vx_value *resources = sendv(keep(vx_class("VXComputerPickerViewControllerResources")),
                              "initWithBonjourHeaderImage:customHeaderImage:", image_args, 2);
  vx_value *picker_args[] = {localizer, logger, resources};
  vx_value *picker = sendv(keep(vx_class("VXComputerPickerWindowController")), "initWithLocalizer:logger:resources:",
                           picker_args, 3);
  CHECK(vx_kind_of(picker) == VX_OBJECT, "no picker");
  send(picker, "setSettings:", settings);
  send(picker, "setDelegate:", delegate);
  /* The settings gave "alpha;beta"; the semicolon has to come back as a line break. */
  CHECK(answers_text(picker, "hosts", "alpha\nbeta"), "the Custom text does not hold one entry per line");

  vx_value *answer = send(picker, "runAsModalSheetWithParentWindow:", keep(vx_nil()));
  CHECK(vx_kind_of(answer) == VX_STRING && strcmp(vx_string_value(answer), "alpha\nbeta") == 0,
        "OK did not answer the hosts text");
  CHECK(told.ok == 1 && told.cancel == 0, "the delegate heard OK %d and Cancel %d times", told.ok, told.cancel);
  vx_value *not_a_window = keep(vx_string("window"));
  /* Only a string answer fails here, since that is what a completed run returns, as above. */
  vx_value *raised = send(picker, "runAsModalSheetWithParentWindow:", not_a_window);
  CHECK(vx_kind_of(raised) != VX_STRING, "a parent that is no window was taken");

  release_kept();
  return 0;
}
