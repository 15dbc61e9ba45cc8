/*
 * Makes a connection container and then a password box in a window, with C callbacks as localizer,
 * generator and generator delegate. A click on the generate button leads back into C: the delegate
 * supplies settings and a generator, and the generator's fixed text must end up in the box. The
 * order matters: the estimator's lists are loaded before the box exists, and localizer, buttons
 * and delegate are in place before the click. Closing the settings and copying then act on the
 * generated text.
 */
#include "password_box_scenario.h"

#include <dlfcn.h>
#include <string.h>

#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/ScenarioCheck.h"
#include "testsupport/ScenarioValues.h"

/* The localizer answers every key in brackets and counts what it was asked. */
static vx_value *localizer_call(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  (void)selector;
  /* The context is the runner's own counter, so each call shows up there at once. */
  int *asked = context;
  ++*asked;
  char text[128] = "[";
  /* The limit of 125 fits exactly: one byte for "[", up to 125 of the key, one for "]" and one for
     the final NUL make 128. A key without text gives "[]". */
  strncat(text, nargs > 0 && vx_string_value(args[0]) ? vx_string_value(args[0]) : "", sizeof text - 3);
  strcat(text, "]");
  return vx_string(text);
}

static vx_value *generator_call(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  (void)context;
  (void)args;
  (void)nargs;
  return strcmp(selector, "generate") == 0 ? vx_string("from-c-generator") : NULL;
}

/* The generator delegate: starting settings, a generator, and how often it heard of settings. */
struct delegate {
  /* Both values stay referenced here for as long as the delegate can be asked; `changes` is
     written by the callback and read by the runner. */
  vx_value *settings;
  vx_value *generator;
  int changes;
};

static vx_value *delegate_call(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  struct delegate *d = context;
  (void)args;
  (void)nargs;
  /* Answers are retained because the struct goes on using its own references and may be asked
     again. */
  if (strcmp(selector, "fancyPasswordFieldGeneratorSettings:") == 0) return vx_retain(d->settings);
  if (strcmp(selector, "fancyPasswordField:generatorWithSettings:") == 0) return vx_retain(d->generator);
  if (strcmp(selector, "fancyPasswordField:generatorSettingsDidChange:") == 0) ++d->changes;
  return NULL;
}

/* A rectangle crosses the bridge as four doubles: x, y, width, height. The frame read back below
   has the same layout, with the width at index 2. */
static vx_value *rect(double x, double y, double width, double height) {
  vx_value *numbers[] = {keep(vx_double(x)), keep(vx_double(y)), keep(vx_double(width)), keep(vx_double(height))};
  return keep(vx_array(numbers, 4));
}

int password_box_scenario(const char *framework_library, char *failure, size_t failure_size) {
  owned_count = 0;
  CHECK(dlopen(framework_library, RTLD_NOW | RTLD_GLOBAL) != NULL, "dlopen: %s", dlerror());
  /* Checked early because the delegate made further down names this protocol. */
  CHECK(vx_protocol_exists("VXFancyPasswordFieldGeneratorDelegate"), "no generator delegate protocol");

  int asked = 0;
  const char *localizer_protocols[] = {"VXLocalizer"};
  vx_value *localizer = keep(vx_foreign_object(localizer_protocols, 1, localizer_call, &asked));
  vx_value *container_args[] = {localizer, rect(0, 0, 400, 300)};
  vx_value *container = sendv(keep(vx_class("VXConnectionContainerView")), "initWithLocalizer:frame:", container_args, 2);
  CHECK(vx_kind_of(container) == VX_OBJECT, "no container");
  CHECK(asked == 1, "the localizer was asked %d times", asked);
  /* The bytes after the bracket are the UTF-8 ellipsis. It stands outside the brackets, so it was
     added after the lookup and the key is plain "Connecting". */
  CHECK(answers_text(container, "statusText", "[Connecting]\xE2\x80\xA6"), "the container shows another status");
  send(container, "setStatusText:", keep(vx_nil()));

  /* The managed program loads the strength estimator's data before any password box rates. */
  vx_value *lists[] = {keep(vx_string("{\"passwords\": [\"password\"]}")), keep(vx_string("{}"))};
  vx_value *load_error = NULL;
  vx_value *loaded = keep(vx_send(keep(vx_class("VXZXCVBN")), "loadJSONFrequencyLists:jsonAdjacencyGraphs:error:", lists, 2,
                                  &load_error));
  /* A failed load can show as an error object or as a false answer, so both are tested. */
  CHECK(load_error == NULL && vx_bool_value(loaded), "the estimator's lists were not loaded");

  /* 15 adds up AppKit's titled, closable, miniaturizable and resizable bits (1 + 2 + 4 + 8), and 2
     is buffered backing. */
  vx_value *window_args[] = {rect(0, 0, 500, 200), keep(vx_uint(15)), keep(vx_uint(2)), keep(vx_bool(0))};
  vx_value *window = sendv(keep(vx_class("NSWindow")), "initWithContentRect:styleMask:backing:defer:", window_args, 4);
  vx_value *box = send(keep(vx_class("VXFancyPasswordField")), "initWithFrame:", rect(0, 0, 200, 22));
  CHECK(vx_kind_of(box) == VX_OBJECT && strcmp(vx_class_name(box), "VXFancyPasswordField") == 0, "no password box");
  send(box, "setLocalizer:", localizer);
  send(send(window, "contentView", NULL), "addSubview:", box);
  send(box, "setHasToggleButton:", keep(vx_bool(1)));
  send(box, "setHasPasswordGeneratorButton:", keep(vx_bool(1)));
  /* The box was made 200 wide and must now read 156: turning on the two buttons takes 44 from its
     width. */
  vx_value *frame = send(box, "frame", NULL);
  CHECK(vx_count(frame) == 4 && vx_double_value(keep(vx_item(frame, 2))) == 156, "the box is not 156 wide");
  vx_value *raised = send(box, "setLocalizer:", keep(vx_nil()));
  CHECK(vx_kind_of(raised) == VX_EXCEPTION, "a nil localizer was taken");

  const char *generator_protocols[] = {"VXPasswordGenerator"};
  /* In selector order: length 10, capitals, digits, no symbols, no ambiguous characters.
     `generator_call` ignores them, which is why its 16-character text can come back unchanged. */
  vx_value *settings_args[] = {keep(vx_int(10)), keep(vx_bool(1)), keep(vx_bool(1)), keep(vx_bool(0)), keep(vx_bool(1))};
  struct delegate d = {
      sendv(keep(vx_class("VXPasswordGeneratorSettings")),
            "initWithLength:includeUpperCaseLetters:includeDigits:includeSymbols:avoidAmbiguousCharacters:", settings_args, 5),
      keep(vx_foreign_object(generator_protocols, 1, generator_call, NULL)), 0};
  const char *delegate_protocols[] = {"VXFancyPasswordFieldGeneratorDelegate"};
  vx_value *delegate = keep(vx_foreign_object(delegate_protocols, 1, delegate_call, &d));
  send(box, "setGeneratorDelegate:", delegate);
  /* Compares identity, not content: the getter must lead back to this very C-backed object. */
  CHECK(vx_identical(send(box, "generatorDelegate", NULL), delegate), "the box holds another delegate");

  /* The checks that follow read the box straight away, so the click must have done all its work,
     callbacks included, when it returns. */
  send(send(box, "passwordGeneratorButton", NULL), "performClick:", keep(vx_nil()));
  CHECK(answers_text(box, "stringValue", "from-c-generator"), "the box holds no generated password");
  CHECK(d.changes == 1, "the delegate heard of %d settings", d.changes);
  CHECK(!vx_bool_value(send(box, "isShowingBullets", NULL)), "the password is hidden while the settings are open");

  /* Calls the popover's closing callback directly, with nil as the controller, so the box must not
     depend on that argument to hide the text again. */
  send(box, "passwordGeneratorSettingsPopoverControllerDidClose:", keep(vx_nil()));
  CHECK(vx_bool_value(send(box, "isShowingBullets", NULL)), "the password stayed in clear after closing");
  send(box, "copyButton_action:", keep(vx_nil()));
  vx_value *pasteboard = send(keep(vx_class("NSPasteboard")), "generalPasteboard", NULL);
  /* Reads the general pasteboard, which is shared with other programs, so running this replaces
     what was copied there before. */
  CHECK(answers_text(pasteboard, "vx_stringValue", "from-c-generator"), "the copy is not on the pasteboard");
  release_kept();
  return 0;
}
