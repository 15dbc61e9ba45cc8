/*
 * Checks how the framework turns password strengths into colours, labels and ratings, above all at
 * the edges of the range 0 to 4. The colour and label sets are tested first on their own; then a
 * password field gets a rating written in C, which records the text it was asked about in a
 * `rating_calls` on the runner's stack. Finally the field switches from concealed to clear text
 * and must keep its content.
 */
#include "password_strength_scenario.h"

#include <dlfcn.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/ScenarioCheck.h"
#include "testsupport/ScenarioValues.h"

/* `last` holds only the latest text, cut to 63 characters and a NUL by the snprintf in `rate`. */
struct rating_calls {
  int count;
  char last[64];
};

/* A rating that records what it was asked and answers a strength out of range. */
static vx_value *rate(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  (void)selector;
  struct rating_calls *calls = context;
  calls->count++;
  const char *text = nargs > 0 ? vx_string_value(args[0]) : NULL;
  snprintf(calls->last, sizeof calls->last, "%s", text ? text : "(nil)");
  /* 9 lies above the strongest level, 4, so whoever uses this rating has to deal with a value out
     of range. */
  return vx_uint(9);
}

int password_strength_scenario(const char *framework_library, char *failure, size_t failure_size) {
  owned_count = 0;
  CHECK(dlopen(framework_library, RTLD_NOW | RTLD_GLOBAL) != NULL, "dlopen: %s", dlerror());

  vx_value *colors_class = keep(vx_class("VXPasswordFieldStrengthColors"));
  vx_value *colors = send(colors_class, "default", NULL);
  /* `default` must hand out one shared object, so identity is compared and not equal colours. */
  CHECK(vx_identical(colors, send(colors_class, "default", NULL)), "two default colour sets");
  /* Strengths count up from 0, very weak, to 4, great. */
  vx_value *great = send(colors, "colorForStrength:", keep(vx_uint(4)));
  /* The component is a fraction of 255, here 209 / 255, about 0.82; the tolerance allows for
     rounding on the way through the colour object. */
  CHECK(fabs(vx_double_value(send(great, "greenComponent", NULL)) - 209.0 / 255) < 1e-12, "great is not green");
  /* Too high a strength must fall back to the weakest colour, not to the nearest level: 7 gives
     the colour of 0 and not that of 4. */
  vx_value *broken = send(colors, "colorForStrength:", keep(vx_int(7)));
  CHECK(vx_identical(broken, send(colors, "veryWeakColor", NULL)), "strength 7 is not the weakest colour");

  /* Four places hold a real colour and just the middle one is nil, so one gap must be enough for a
     refusal. */
  vx_value *nil_colors[] = {great, great, keep(vx_nil()), great, great};
  vx_value *refused = sendv(colors_class, "initWithVeryWeakColor:weakColor:soSoColor:fairColor:greatColor:", nil_colors, 5);
  CHECK(vx_kind_of(refused) == VX_EXCEPTION && strcmp(vx_exception_name(refused), "NSInvalidArgumentException") == 0,
        "a missing colour was not refused");

  vx_value *labels_class = keep(vx_class("VXPasswordFieldStrengthLabels"));
  /* Each text is its own strength as a digit, which makes a wrong index visible. The nil at index
     1 is accepted, unlike a nil colour, and must read as an empty text. */
  vx_value *texts[] = {keep(vx_string("0")), keep(vx_nil()), keep(vx_string("2")), keep(vx_string("3")),
                       keep(vx_string("4"))};
  vx_value *labels = sendv(labels_class, "initWithVeryWeakLabel:weakLabel:soSoLabel:fairLabel:greatLabel:", texts, 5);
  vx_value *all = send(labels, "allLabels", NULL);
  CHECK(vx_kind_of(all) == VX_ARRAY && vx_count(all) == 5, "not five labels");
  CHECK(strcmp(vx_string_value(keep(vx_item(all, 1))), "") == 0, "a nil label is not empty");
  const char *english = vx_string_value(send(send(labels_class, "default", NULL), "labelForStrength:", keep(vx_uint(2))));
  CHECK(english != NULL && strcmp(english, "So-so") == 0, "strength 2 reads %s", english ? english : "nil");
  /* Sent as a signed value, -1 must take the same fallback as a strength that is too high and give
     label "0". */
  const char *negative = vx_string_value(send(labels, "labelForStrength:", keep(vx_int(-1))));
  CHECK(negative != NULL && strcmp(negative, "0") == 0, "strength -1 is not the weakest label");

  struct rating_calls calls = {0, ""};
  vx_value *numbers[] = {keep(vx_double(0)), keep(vx_double(0)), keep(vx_double(200)), keep(vx_double(22))};
  vx_value *frame = keep(vx_array(numbers, 4));
  /* The initializer takes one argument, so the address of `frame` serves as an array of length
     one. */
  vx_value *field = sendv(keep(vx_class("VXPasswordField")), "initWithFrame:", &frame, 1);
  CHECK(strcmp(vx_class_name(field), "VXPasswordField") == 0, "the field is of class %s", vx_class_name(field));
  CHECK(strcmp(vx_class_name(send(field, "cell", NULL)), "CorvixNativeUI.VXPasswordSecureTextFieldCell") == 0,
        "a new field does not conceal");
  /* The field calls back into `rate` with `calls` as context, so `calls` has to outlive the
     field's use of the block. */
  send(field, "setStrengthOfPassword:", keep(vx_block(rate, &calls)));
  send(field, "setShowStrength:", keep(vx_bool(1)));
  send(field, "setStringValue:", keep(vx_string("from C")));
  /* How often the field rates a text is left open; what counts is that it asked at least once and
     last about the current text. */
  CHECK(calls.count >= 1 && strcmp(calls.last, "from C") == 0, "the rating saw %s", calls.last);
  vx_value *getter = send(field, "strengthOfPassword", NULL);
  vx_value *text[] = {keep(vx_string("x"))};
  /* Calls the block the field gives back, not `rate` directly: `rate` answers 9, yet 0 must
     arrive, so the range check lies in between. */
  vx_value *rated = keep(vx_call(getter, text, 1));
  CHECK(vx_uint_value(rated) == 0, "an out-of-range rating did not read as very weak");
  send(field, "setShowsText:", keep(vx_bool(1)));
  /* Showing the text swaps the field's cell for one of another class, so the flag and the string
     are both read again after the swap. */
  CHECK(strcmp(vx_class_name(send(field, "cell", NULL)), "CorvixNativeUI.VXPasswordTextFieldCell") == 0,
        "shown text has no clear-text cell");
  CHECK(vx_bool_value(send(field, "showsText", NULL)), "showsText is not YES");
  CHECK(strcmp(vx_string_value(send(field, "stringValue", NULL)), "from C") == 0, "the text was lost in the swap");
  vx_value *nil_rating = send(field, "setStrengthOfPassword:", keep(vx_nil()));
  CHECK(vx_kind_of(nil_rating) == VX_EXCEPTION && strcmp(vx_exception_name(nil_rating), "NSInvalidArgumentException") == 0,
        "a nil rating was not refused");

  release_kept();
  return 0;
}
