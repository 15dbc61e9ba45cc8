/*
 * Takes a tab bar through adding, selecting and removing tabs while a C delegate records what it
 * is told. The delegate appends each message to a text log and answers the removal question with a
 * value that the scenario swaps between attempts. Comparing the finished log with one expected
 * string checks the messages, their indices and their order together. The steps therefore depend
 * on each other: a new select or remove call before the comparison changes the expected text.
 */
#include "tab_bar_scenario.h"

#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/ScenarioCheck.h"
#include "testsupport/ScenarioValues.h"

/* The delegate: what it answers to the removal question, and the calls it heard, as text. */
struct delegate {
  /* Replaced between removal attempts. The scenario keeps the value, and the delegate retains it
     for each answer. */
  vx_value *answer;
  /* Must start as an empty string, since entries are appended to it. */
  char log[512];
};

static vx_value *delegate_call(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  struct delegate *d = context;
  char entry[96];
  /* An entry is the selector, the index from the second argument and a space, such as
     "tabBarViewController:didSelectTabAtIndex:1 ". A message without exactly two arguments is
     logged with -1. */
  snprintf(entry, sizeof entry, "%s%lld ", selector, nargs == 2 ? (long long)vx_int_value(args[1]) : -1LL);
  /* The limit is the room left less one byte for the terminator, so a full log is cut short and
     not overrun. */
  strncat(d->log, entry, sizeof d->log - strlen(d->log) - 1);
  if (strcmp(selector, "tabBarViewController:shouldRemoveTabAtIndex:") == 0) return vx_retain(d->answer);
  return NULL;
}

int tab_bar_scenario(const char *framework_library, char *failure, size_t failure_size) {
  owned_count = 0;
  CHECK(dlopen(framework_library, RTLD_NOW | RTLD_GLOBAL) != NULL, "dlopen: %s", dlerror());
  CHECK(vx_protocol_exists("VXTabBarViewControllerDelegate"), "no delegate protocol");
  CHECK(vx_kind_of(keep(vx_class("CorvixNativeUI.VXTabBarCellViewController"))) == VX_CLASS, "no tab class");
  CHECK(vx_kind_of(keep(vx_class("VXTabBarTabCloseButton"))) == VX_CLASS, "no close button class");

  vx_value *bar = send(keep(vx_class("VXTabBarViewController")), "new", NULL);
  CHECK(vx_kind_of(bar) == VX_OBJECT, "no bar");
  CHECK(vx_kind_of(send(bar, "view", NULL)) == VX_OBJECT, "the bar has no view");
  const char *labels[] = {"Server", "Router", "Printer"};
  for (size_t i = 0; i < 3; ++i) {
    vx_value *args[] = {keep(vx_string(labels[i])), keep(vx_nil()), keep(vx_nil())};
    vx_value *index = sendv(bar, "addTabWithLabel:icon:representedObject:", args, 3);
    /* Each new tab goes to the end, so the three calls must answer 0, 1 and 2. */
    CHECK(vx_kind_of(index) == VX_INT && vx_int_value(index) == (int64_t)i, "tab %zu got index %lld", i,
          (long long)vx_int_value(index));
  }
  vx_value *none = send(bar, "indexOfSelectedTab", NULL);
  /* INT64_MAX is NSNotFound on a 64-bit system, the answer for no index. */
  CHECK(vx_kind_of(none) == VX_INT && vx_int_value(none) == INT64_MAX, "a selection before any was made");

  struct delegate d = {keep(vx_bool(0)), ""};
  const char *protocols[] = {"VXTabBarViewControllerDelegate"};
  vx_value *delegate = keep(vx_foreign_object(protocols, 1, delegate_call, &d));
  /* Set after the tabs are added, so the log starts with the selection below. */
  send(bar, "setDelegate:", delegate);
  CHECK(vx_bool_value(send(bar, "selectTabAtIndex:", keep(vx_int(1)))), "selecting tab 1 failed");

  vx_value *one = keep(vx_int(1));
  CHECK(!vx_bool_value(send(bar, "removeTabAtIndex:", one)), "a refused removal removed");
  /* An integer 1 is not a Boolean, and the bar must treat it as a refusal even though it is not
     zero. */
  d.answer = keep(vx_int(1));
  CHECK(!vx_bool_value(send(bar, "removeTabAtIndex:", one)), "a non-Boolean answer removed");
  d.answer = keep(vx_bool(1));
  CHECK(vx_bool_value(send(bar, "removeTabAtIndex:", one)), "an allowed removal failed");
  /* The question appears three times, once for each attempt, and only the last is followed by a
     removal. Tab 1 was selected, so removing it moves the selection to tab 0, which is reported
     last. */
  const char *expected =
      "tabBarViewController:didSelectTabAtIndex:1 "
      "tabBarViewController:shouldRemoveTabAtIndex:1 tabBarViewController:shouldRemoveTabAtIndex:1 "
      "tabBarViewController:shouldRemoveTabAtIndex:1 tabBarViewController:didRemoveTabAtIndex:1 "
      "tabBarViewController:didSelectTabAtIndex:0 ";
  CHECK(strcmp(d.log, expected) == 0, "the delegate heard: %s", d.log);

  vx_value *selected = send(bar, "indexOfSelectedTab", NULL);
  CHECK(vx_kind_of(selected) == VX_INT && vx_int_value(selected) == 0, "tab %lld is selected",
        (long long)vx_int_value(selected));
  /* Comes after the log comparison, so the expected text does not have to cover this call. */
  CHECK(!vx_bool_value(send(bar, "removeTabAtIndex:", keep(vx_int(-1)))), "index -1 was removed");
  /* The tabs were added with nil represented objects, so the delegate serves as an object that
     none of them holds. */
  vx_value *missing = send(bar, "indexOfTabWithRepresentedObject:", delegate);
  CHECK(vx_kind_of(missing) == VX_INT && vx_int_value(missing) == INT64_MAX, "an object no tab holds was found");

  release_kept();
  return 0;
}
