/*
 * Exercises several of the framework's AppKit controls from plain C and checks what each one
 * answers. Values made directly go through keep, so that release_kept can drop them together at
 * the end, while a failed CHECK ends the scenario early with status 1. Calls coming back from the
 * framework land in two C callbacks, one of which reports through a static counter instead of a
 * context pointer.
 */
#include "menus_scenario.h"

#include <dlfcn.h>
#include <string.h>

#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/ScenarioCheck.h"
#include "testsupport/ScenarioValues.h"

static int moves_seen;

static vx_value *view_moved(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  (void)context;
  (void)args;
  /* The delegate's selector ends in a colon and carries one argument, unlike the plain
     viewDidMoveToWindow sent to the view in the scenario, so another message cannot raise the
     count. */
  if (selector != NULL && strcmp(selector, "viewDidMoveToWindow:") == 0 && nargs == 1) ++moves_seen;
  return vx_nil();
}

static vx_value *nothing(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  (void)context;
  (void)selector;
  (void)args;
  (void)nargs;
  return vx_nil();
}

int menus_scenario(const char *framework_library, char *failure, size_t failure_size) {
  owned_count = 0;
  /* The counter is static and would otherwise carry over into a second run, where the check for
     exactly 1 would fail. */
  moves_seen = 0;
  CHECK(dlopen(framework_library, RTLD_NOW | RTLD_GLOBAL) != NULL, "dlopen: %s", dlerror());

  vx_value *numbers[] = {keep(vx_double(0)), keep(vx_double(0)), keep(vx_double(400)), keep(vx_double(400))};
  vx_value *frame = keep(vx_array(numbers, 4));

  /* The init selector goes straight to the class value, with no alloc before it, and the result is
     the new instance. The frame travels as an array of x, y, width and height. */
  vx_value *popUp = send(keep(vx_class("VXSearchablePopUpButton")), "initWithFrame:", frame);
  CHECK(strcmp(vx_class_name(popUp), "VXSearchablePopUpButton") == 0, "the pop-up is of class %s", vx_class_name(popUp));
  vx_value *searchItem = send(popUp, "existingSearchMenuItem", NULL);
  vx_value *first = send(popUp, "itemAtIndex:", keep(vx_int(0)));
  CHECK(vx_identical(searchItem, first), "the search item is not the first item");

  vx_value *controller = send(keep(vx_class("VXSearchMenuItemViewController")), "initWithLocalizer:", keep(vx_nil()));
  vx_value *field = send(controller, "searchField", NULL);
  const char *placeholder = vx_string_value(send(field, "placeholderString", NULL));
  CHECK(placeholder != NULL && strcmp(placeholder, "Search") == 0, "the placeholder is not \"Search\"");
  const char *viewDelegateProtocols[] = {"VXSearchMenuItemViewDelegate"};
  vx_value *viewDelegate = keep(vx_foreign_object(viewDelegateProtocols, 1, view_moved, NULL));
  vx_value *view = send(controller, "view", NULL);
  send(view, "setDelegate:", viewDelegate);
  send(view, "viewDidMoveToWindow", NULL);
  CHECK(moves_seen == 1, "the view's delegate written in C heard %d moves", moves_seen);

  const char *tableProtocols[] = {"NSTableViewDelegate"};
  vx_value *tableDelegate = keep(vx_foreign_object(tableProtocols, 1, nothing, NULL));
  vx_value *stranger = keep(vx_foreign_object(NULL, 0, nothing, NULL));
  vx_value *comboBox = send(keep(vx_class("VXComboBox")), "initWithFrame:", frame);
  send(comboBox, "setMonobjcTableViewDelegate:", tableDelegate);
  CHECK(vx_identical(send(comboBox, "tableViewDelegate", NULL), tableDelegate), "the table delegate did not stay");
  /* The stranger declares no protocol. Setting it has to leave nil behind, not the table delegate
     accepted just before. */
  send(comboBox, "setMonobjcTableViewDelegate:", stranger);
  CHECK(vx_kind_of(send(comboBox, "monobjcTableViewDelegate", NULL)) == VX_NIL,
        "an object that is no table delegate was kept");

  vx_value *imageView = send(keep(vx_class("VXMetalImageView")), "initWithFrame:", frame);
  CHECK(vx_kind_of(imageView) == VX_OBJECT, "no image view was made");
  CHECK(!vx_bool_value(send(imageView, "metalIsSupported", NULL)), "Metal is said to be supported");
  /* This class is looked up with its module prefix, whereas VXMetalImageView above is found by its
     bare name. */
  CHECK(vx_kind_of(keep(vx_class("CorvixNativeUI.VXMetalImageRenderView"))) == VX_CLASS,
        "the render view is not registered under its qualified name");

  release_kept();
  return 0;
}
