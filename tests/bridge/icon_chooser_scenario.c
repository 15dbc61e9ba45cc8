/*
 * Plays both sides of an icon chooser button: a C callback acts as its delegate, and the scenario
 * itself sends the message with which the image library reports a selection. The pick makes the
 * button ask the delegate for the icon and for its conformity. `answer` counts both questions in a
 * `chooser_delegate` and supplies the image, and the last checks compare the counters and the
 * button's state with the pick.
 */
#include "icon_chooser_scenario.h"

#include <dlfcn.h>
#include <string.h>

#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/ScenarioCheck.h"
#include "testsupport/ScenarioValues.h"

struct chooser_delegate {
  vx_value *image;
  int icon_questions;
  int conform_questions;
};

/* Each branch returns a reference for the caller to own: new values as they are, the shared image
   through vx_retain, so that the kept reference to it stays balanced. Questions not named here get
   NO. */
static vx_value *answer(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  struct chooser_delegate *delegate = context;
  (void)args;
  (void)nargs;
  if (selector == NULL) return vx_nil();
  if (strcmp(selector, "iconChooserButton:iconNamed:") == 0) {
    ++delegate->icon_questions;
    return vx_retain(delegate->image);
  }
  if (strcmp(selector, "iconChooserButton:isImageCorvaneCustomImageConform:") == 0) {
    ++delegate->conform_questions;
    return vx_bool(1);
  }
  if (strcmp(selector, "iconChooserButtonStyleNames:") == 0 || strcmp(selector, "iconChooserButtonNamedImages:") == 0)
    return vx_array(NULL, 0);
  return vx_bool(0);
}

static vx_value *rect(double x, double y, double w, double h) {
  vx_value *numbers[] = {keep(vx_double(x)), keep(vx_double(y)), keep(vx_double(w)), keep(vx_double(h))};
  return keep(vx_array(numbers, 4));
}

static vx_value *named_image(const char *name, vx_value *image) {
  vx_value *args[] = {keep(vx_string(name)), keep(vx_string(name)), keep(vx_string("Flat")), image};
  return sendv(keep(vx_class("VXNamedImage")), "initWithName:title:styleName:image:", args, 4);
}

int icon_chooser_scenario(const char *framework_library, char *failure, size_t failure_size) {
  owned_count = 0;
  CHECK(dlopen(framework_library, RTLD_NOW | RTLD_GLOBAL) != NULL, "dlopen: %s", dlerror());
  CHECK(vx_protocol_exists("VXIconChooserButtonDelegate"), "no delegate protocol");
  CHECK(vx_protocol_exists("VXNamedImageCollectionViewControllerDelegate"), "no library delegate protocol");

  vx_value *edges[] = {keep(vx_double(32)), keep(vx_double(32))};
  vx_value *size = keep(vx_array(edges, 2));
  vx_value *image = sendv(keep(vx_class("NSImage")), "initWithSize:", &size, 1);
  /* The struct only borrows `image`; the kept list holds it until release_kept, after the last use
     of the delegate. */
  struct chooser_delegate delegate = {image, 0, 0};
  const char *protocols[] = {"VXIconChooserButtonDelegate"};
  vx_value *foreign = keep(vx_foreign_object(protocols, 1, answer, &delegate));

  vx_value *init_args[] = {rect(0, 0, 32, 32), keep(vx_nil()), keep(vx_nil())};
  vx_value *button = sendv(keep(vx_class("VXIconChooserButton")), "initWithFrame:localizer:fileManager:", init_args, 3);
  CHECK(vx_kind_of(button) == VX_OBJECT, "no button came back");
  /* The button must adopt this protocol, because the selection message below is sent to it
     directly. */
  CHECK(vx_conforms(button, "VXNamedImageCollectionViewControllerDelegate"), "the button is no library delegate");
  send(button, "setDelegate:", foreign);

  /* nil takes the place of the library controller. The name "/server" carries the leading slash
     that currentIconName must have dropped. */
  vx_value *pick_args[] = {keep(vx_nil()), named_image("/server", image)};
  sendv(button, "namedImageCollectionViewController:didSelectNamedImage:", pick_args, 2);
  /* The counters run from setDelegate: on, so a further question asked before the pick would push
     them past 1. */
  CHECK(delegate.icon_questions == 1 && delegate.conform_questions == 1, "asked %d icons and %d conformities",
        delegate.icon_questions, delegate.conform_questions);
  CHECK(vx_bool_value(sendv(button, "hasCustomIcon", NULL, 0)), "no custom icon after the pick");
  CHECK(answers_text(button, "currentIconName", "server"), "another icon name");
  /* Identity is compared, not looks: the button must show the very image object that the delegate
     returned. */
  CHECK(vx_identical(sendv(button, "currentIcon", NULL, 0), image), "another icon");

  release_kept();
  return 0;
}
