/*
 * Checks two controls through the bridge: a pill view that must keep the colour it is given, and a
 * menu item that stores its state in a container implemented in C. The item starts with no stored
 * value, so it must show its default, and both that default and a later change must be found in
 * the container. The container has to outlive the item that uses it.
 */
#include "controls_scenario.h"

#include <dlfcn.h>
#include <string.h>

#include "CorvixNativeUI/Data/testdata/c_data_container.h"
#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/ScenarioCheck.h"
#include "testsupport/ScenarioValues.h"

int controls_scenario(const char *framework_library, char *failure, size_t failure_size) {
  owned_count = 0;
  CHECK(dlopen(framework_library, RTLD_NOW | RTLD_GLOBAL) != NULL, "dlopen: %s", dlerror());

  /* Origin x and y, then width 60 and height 12; the whole array travels as one argument. */
  vx_value *numbers[] = {keep(vx_double(0)), keep(vx_double(0)), keep(vx_double(60)), keep(vx_double(12))};
  vx_value *frame = keep(vx_array(numbers, 4));
  vx_value *pill = sendv(keep(vx_class("VXPillView")), "initWithFrame:", &frame, 1);
  CHECK(strcmp(vx_class_name(pill), "VXPillView") == 0, "the pill is of class %s", vx_class_name(pill));
  vx_value *red = sendv(keep(vx_class("NSColor")), "redColor", NULL, 0);
  sendv(pill, "setBorderColor:", &red, 1);
  CHECK(vx_identical(sendv(pill, "borderColor", NULL, 0), red), "the border colour did not stay");

  c_data_container *container = c_data_container_create();
  vx_value *args[] = {keep(vx_string("Show hidden")), keep(vx_nil()), keep(vx_string("")),
                      c_data_container_object(container), keep(vx_string("ShowHidden")), keep(vx_int(1))};
  vx_value *item = sendv(keep(vx_class("VXStatePreservingMenuItem")),
                        "initWithTitle:action:keyEquivalent:dataContainer:dataKey:defaultState:", args, 6);
  /* Failures from here on are recorded in status instead of leaving through CHECK, so that each
     outcome reaches the clean-up of the container below. */
  int status = 0;
  if (strcmp(vx_class_name(item), "VXStatePreservingMenuItem") != 0) {
    snprintf(failure, failure_size, "the item is of class %s", vx_class_name(item));
    status = 1;
  } else if (vx_int_value(sendv(item, "state", NULL, 0)) != 1) {
    snprintf(failure, failure_size, "a missing value did not show the default");
    status = 1;
  } else {
    /* Nothing has called setState: yet, so a true value here can only be the default 1 that the
       item wrote itself. */
    vx_value *written = c_data_container_get(container, "ShowHidden");
    const int written_on = written != NULL && vx_bool_value(written);
    vx_value *off = keep(vx_int(0));
    sendv(item, "setState:", &off, 1);
    vx_value *rewritten = c_data_container_get(container, "ShowHidden");
    if (!written_on || rewritten == NULL || vx_bool_value(rewritten)) {
      snprintf(failure, failure_size, "the C container did not get the states written");
      status = 1;
    }
  }
  /* The kept values, the item among them, go first, while the container they refer to still
     exists. */
  release_kept();
  c_data_container_destroy(container);
  return status;
}
