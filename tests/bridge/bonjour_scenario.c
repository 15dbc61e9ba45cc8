/*
 * Checks the Bonjour classes from C in three steps: the list of known service types, an inventory
 * told to search for a malformed type, and a record built from an unresolved NSNetService. The
 * inventory reports to a foreign delegate, whose callback writes into a struct on the scenario's
 * stack. The delegate is set before the search begins, and the main run loop is then turned by
 * hand until the callback has been heard.
 */
#include "bonjour_scenario.h"

#include <dlfcn.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/ScenarioCheck.h"

struct updates {
  int count;
  size_t listed;
};

/* The inventory's delegate: counts its updates and keeps the size of the last list. */
static vx_value *updated(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  /* Other selectors and argument counts are ignored, so `count` covers this one message. The
     second argument is the list of services; just its size is kept, so nothing has to be retained. */
  struct updates *u = context;
  if (selector != NULL && strcmp(selector, "bonjourInventoryManager:didUpdateInventoryWithResolvedServices:") == 0 &&
      nargs == 2) {
    u->count += 1;
    u->listed = vx_count(args[1]);
  }
  return NULL;
}

static vx_value *send0(vx_value *receiver, const char *selector) { return vx_send(receiver, selector, NULL, 0, NULL); }

int bonjour_scenario(const char *framework_library, char *failure, size_t failure_size) {
  CHECK(dlopen(framework_library, RTLD_NOW | RTLD_GLOBAL) != NULL, "dlopen: %s", dlerror());

  vx_value *types_class = vx_class("VXBonjourServiceTypes");
  vx_value *all = send0(types_class, "all");
  /* "%zu service types" reports the actual count when the list has grown or shrunk from six. */
  CHECK(vx_count(all) == 6, "%zu service types", vx_count(all));
  vx_value *first = vx_item(all, 0);
  CHECK(strcmp(vx_string_value(first), "_ftp._tcp.") == 0, "the first type is %s", vx_string_value(first));

  /* 99 is a marker: the check for 0 listed services can pass just if the callback really wrote the
     size of an empty list. */
  struct updates u = {0, 99};
  const char *protocols[] = {"VXBonjourInventoryManagerDelegate"};
  vx_value *delegate = vx_foreign_object(protocols, 1, updated, &u);
  /* This text lacks the "_name._tcp." form of a service type such as "_ftp._tcp.", so the search
     for it must fail. */
  vx_value *bad = vx_string("no-dot");
  vx_value *types = vx_array(&bad, 1);
  vx_value *inventory = vx_send(vx_class("VXBonjourInventoryManager"), "initWithServiceTypes:", &types, 1, NULL);
  CHECK(vx_kind_of(inventory) == VX_OBJECT, "no inventory");
  vx_value *ignored = vx_send(inventory, "setDelegate:", &delegate, 1, NULL);
  vx_release(ignored);
  ignored = send0(inventory, "beginSearching");
  vx_release(ignored);

  /* The failure arrives on the main run loop, which C runs through the runtime. */
  vx_value *loop = send0(vx_class("NSRunLoop"), "mainRunLoop");
  /* Stops at the first update, and after 200 passes at the latest, so a silent delegate ends in a
     failed check and not a hang. Cocoa dates count from 2001, so the Unix time is reduced by
     978307200 seconds; 0.05 then puts the limit slightly ahead. */
  for (int pass = 0; pass < 200 && u.count == 0; ++pass) {
    vx_value *args[] = {vx_string("kCFRunLoopDefaultMode"), vx_date((double)time(NULL) - 978307200.0 + 0.05)};
    vx_release(vx_send(loop, "runMode:beforeDate:", args, 2, NULL));
    vx_release(args[0]);
    vx_release(args[1]);
  }
  /* A failed search still has to produce one update, with an empty list. */
  CHECK(u.count == 1 && u.listed == 0, "the delegate heard %d updates of %zu services", u.count, u.listed);
  vx_value *listed = send0(inventory, "resolvedServices");
  CHECK(vx_count(listed) == 0, "the inventory lists services");

  /* A record of a platform service that never resolved. */
  vx_value *service_args[] = {vx_string("local."), vx_string("_ssh._tcp."), vx_string("a computer")};
  /* Made locally from domain, type and name and never resolved, so the record's name must come
     from the third argument. */
  vx_value *net_service = vx_send(vx_class("NSNetService"), "initWithDomain:type:name:", service_args, 3, NULL);
  vx_value *record = vx_send(vx_class("VXBonjourService"), "initWithNetService:", &net_service, 1, NULL);
  vx_value *record_name = send0(record, "name");
  vx_value *hostname = send0(record, "hostname");
  CHECK(strcmp(vx_string_value(record_name), "a computer") == 0 && strcmp(vx_string_value(hostname), "") == 0,
        "wrong record");

  vx_value *owned[] = {types_class, all, first, delegate, bad, types, inventory, loop, listed,
                       service_args[0], service_args[1], service_args[2], net_service, record, record_name, hostname};
  for (size_t i = 0; i < sizeof owned / sizeof owned[0]; ++i) vx_release(owned[i]);
  return 0;
}
