/*
 * Checks two framework controllers by sending Objective-C messages through the bridge, with a
 * localizer and a delegate implemented as C callbacks. The framework is loaded first, so that its
 * protocols and classes can be found by name. One localizer then serves both halves: the intro,
 * which reports to the delegate, and the sort view, which is given a record and asked for it
 * again. Values handed to keep stay alive until release_kept at the end, so the steps between use
 * them without releasing them one by one. A failed CHECK ends the scenario with its message.
 */
#include "session_views_scenario.h"

#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/ScenarioCheck.h"
#include "testsupport/ScenarioValues.h"

/* The localizer answers every key unchanged. */
static vx_value *localizer_call(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  (void)context;
  (void)selector;
  /* The answer is a new string made from the key's text, and a selector that takes no argument
     gets NULL. */
  return nargs > 0 ? vx_string(vx_string_value(args[0])) : NULL;
}

/* The intro's delegate: how often it heard of an acknowledgement, and from whom. */
struct delegate {
  /* Starts at 0 and must be exactly 1 after the button action. */
  int acknowledged;
  /* Holds a reference of its own, which the scenario later passes to keep. */
  vx_value *sender;
};

/* The context is the struct delegate given to vx_foreign_object. Messages other than the
   acknowledgement are answered with NULL and change nothing. */
static vx_value *delegate_call(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  struct delegate *d = context;
  if (strcmp(selector, "overviewDashboardIntroControllerUserDidAcknowledge:") == 0 && nargs == 1) {
    ++d->acknowledged;
    /* The sender is looked at after this call has returned, so it is retained here. */
    d->sender = vx_retain(args[0]);
  }
  return NULL;
}

/* Builds a rectangle as the bridge takes it, an array of four doubles in the order x, y, width,
   height. The numbers and the array are kept, so callers must not release the result. */
static vx_value *rect(double x, double y, double width, double height) {
  vx_value *numbers[] = {keep(vx_double(x)), keep(vx_double(y)), keep(vx_double(width)), keep(vx_double(height))};
  return keep(vx_array(numbers, 4));
}

int session_views_scenario(const char *framework_library, char *failure, size_t failure_size) {
  /* The list of kept values has to be empty before the first keep. */
  owned_count = 0;
  CHECK(dlopen(framework_library, RTLD_NOW | RTLD_GLOBAL) != NULL, "dlopen: %s", dlerror());
  CHECK(vx_protocol_exists("VXOverviewDashboardIntroControllerDelegate"), "no intro delegate protocol");
  CHECK(vx_protocol_exists("VXCorvaneSortSettingsViewControllerDelegate"), "no sort delegate protocol");

  const char *localizer_protocols[] = {"VXLocalizer"};
  vx_value *localizer = keep(vx_foreign_object(localizer_protocols, 1, localizer_call, NULL));
  vx_value *intro = send(keep(vx_class("VXOverviewDashboardIntroController")), "initWithLocalizer:", localizer);
  CHECK(vx_kind_of(intro) == VX_OBJECT, "no intro controller");
  /* The struct is on the stack and its address is the delegate's context, so it must stay in scope
     for as long as the intro can call the delegate. */
  struct delegate d = {0, NULL};
  const char *delegate_protocols[] = {"VXOverviewDashboardIntroControllerDelegate"};
  vx_value *delegate = keep(vx_foreign_object(delegate_protocols, 1, delegate_call, &d));
  send(intro, "setDelegate:", delegate);

  vx_value *window_args[] = {rect(0, 0, 800, 600), keep(vx_uint(15)), keep(vx_uint(2)), keep(vx_bool(0))};
  vx_value *window = sendv(keep(vx_class("NSWindow")), "initWithContentRect:styleMask:backing:defer:", window_args, 4);
  vx_value *area = send(keep(vx_class("NSView")), "initWithFrame:", rect(0, 0, 500, 400));
  /* A popover can only be anchored to a view that is in a window, so the area joins the content
     view before the intro is shown. */
  send(send(window, "contentView", NULL), "addSubview:", area);
  send(intro, "showRelativeToView:", area);
  CHECK(vx_bool_value(send(intro, "isShown", NULL)), "the intro is not shown");
  /* The button's action is sent directly with a nil sender, so no mouse event is needed. */
  send(intro, "buttonGotIt_action:", keep(vx_nil()));
  CHECK(!vx_bool_value(send(intro, "isShown", NULL)), "the intro stayed shown");
  CHECK(d.acknowledged == 1, "the delegate heard %d acknowledgements", d.acknowledged);
  /* Hands over the reference taken in delegate_call, so that release_kept drops it. The count
     checked above shows there is just one such reference. */
  keep(d.sender);
  CHECK(vx_identical(d.sender, intro), "the acknowledgement came from %s", vx_class_name(d.sender));

  vx_value *image = send(keep(vx_class("NSImage")), "initWithSize:", keep(vx_array((vx_value *[]){keep(vx_double(16)), keep(vx_double(16))}, 2)));
  /* Index 0 is the header image and indices 1 to 10 are the custom field names, so i == 3 gives
     customField3Name the text "Owner". */
  vx_value *resource_args[11] = {image};
  for (size_t i = 1; i < 11; ++i) resource_args[i] = keep(vx_string(i == 3 ? "Owner" : ""));
  vx_value *resources = sendv(keep(vx_class("VXCorvaneSortSettingsViewControllerResources")),
                              "initWithHeaderImage:customField1Name:customField2Name:customField3Name:customField4Name:"
                              "customField5Name:customField6Name:customField7Name:customField8Name:customField9Name:"
                              "customField10Name:",
                              resource_args, 11);
  CHECK(vx_kind_of(resources) == VX_OBJECT, "no sort resources");
  vx_value *view_args[] = {localizer, resources};
  vx_value *sort = sendv(keep(vx_class("VXCorvaneSortSettingsViewController")), "initWithLocalizer:resources:", view_args, 2);
  CHECK(vx_kind_of(sort) == VX_OBJECT, "no sort view");
  /* Asking for the view makes the controller load it, so the record below is set on a view that is
     already there. */
  CHECK(vx_kind_of(send(sort, "view", NULL)) == VX_OBJECT, "the sort view did not load");
  /* Values in the order of the initializer: criterion and direction pairs 103/2, 1/1 and 0/2, then
     1 for applyToSubfolders. */
  const int64_t given[7] = {103, 2, 1, 1, 0, 2, 1};
  vx_value *record_args[7];
  for (size_t i = 0; i < 6; ++i) record_args[i] = keep(vx_int(given[i]));
  /* The last argument is a flag and goes in as a Boolean, not as an integer like the six before
     it. */
  record_args[6] = keep(vx_bool(1));
  vx_value *record = sendv(keep(vx_class("VXCorvaneSortSettings")),
                           "initWithSortCriteria1:sortDirection1:sortCriteria2:sortDirection2:sortCriteria3:"
                           "sortDirection3:applyToSubfolders:",
                           record_args, 7);
  send(sort, "setSortSettings:", record);
  vx_value *read = send(sort, "sortSettings", NULL);
  /* The view must answer an object of its own. Getting the same record back would prove nothing
     about what the view stored. */
  CHECK(vx_kind_of(read) == VX_OBJECT && !vx_identical(read, record), "the view answered no new record");
  const char *fields[7] = {"sortCriteria1", "sortDirection1", "sortCriteria2", "sortDirection2",
                           "sortCriteria3", "sortDirection3", "applyToSubfolders"};
  for (size_t i = 0; i < 7; ++i) {
    vx_value *value = send(read, fields[i], NULL);
    /* Brings both kinds to one integer type for the comparison: a Boolean YES for
       applyToSubfolders becomes 1 and matches given[6], while the other fields are read as
       integers. */
    const int64_t got = vx_kind_of(value) == VX_BOOL ? vx_bool_value(value) : vx_int_value(value);
    CHECK(got == given[i], "%s reads %lld", fields[i], (long long)got);
  }
  release_kept();
  return 0;
}
