/*
 * Rehearses lending an object to another process. A C callback is wrapped as a root object under
 * the helper's protocol, and a connection is limited to child processes, given that root and then
 * registered under a name. The limit and the root are set before the registration, so both are in
 * place when the name becomes reachable.
 */
#include "helper_connection_scenario.h"

#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/ScenarioCheck.h"

static vx_value *ignore(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  (void)context;
  (void)selector;
  (void)args;
  (void)nargs;
  return NULL;
}

int helper_connection_scenario(const char *framework_library, const char *connection_name, char *failure,
                               size_t failure_size) {
  CHECK(dlopen(framework_library, RTLD_NOW | RTLD_GLOBAL) != NULL, "dlopen: %s", dlerror());
  CHECK(vx_protocol_exists("DovAvuvirerErividLocalProxyObject"), "the helper's protocol is not registered");

  const char *protocols[] = {"DovAvuvirerErividLocalProxyObject"};
  vx_value *root = vx_foreign_object(protocols, 1, ignore, NULL);
  /* The root is made from just a callback and a protocol name, so its conformance and its
     selectors have to come from the registered protocol. */
  CHECK(vx_conforms(root, "DovAvuvirerErividLocalProxyObject"), "the root does not conform");
  CHECK(vx_responds(root, "setRemoteProxyObject:"), "the root does not answer setRemoteProxyObject:");

  vx_value *connection = vx_send(vx_class("VXObjCIPCConnection"), "new", NULL, 0, NULL);
  vx_value *no = vx_send(connection, "servesChildProcessesOnly", NULL, 0, NULL);
  /* The kind is tested too, so that an answer of nil cannot pass for NO. */
  CHECK(vx_kind_of(no) == VX_BOOL && !vx_bool_value(no), "a new connection serves only children");
  vx_value *yes = vx_bool(1);
  /* A single argument is passed as the address of its variable, which serves as an array of one. */
  vx_release(vx_send(connection, "setServesChildProcessesOnly:", &yes, 1, NULL));
  vx_value *only = vx_send(connection, "servesChildProcessesOnly", NULL, 0, NULL);
  CHECK(vx_bool_value(only), "the option did not stick");
  vx_release(vx_send(connection, "setRootObject:", &root, 1, NULL));
  vx_value *name = vx_string(connection_name);
  vx_value *registered = vx_send(connection, "registerName:", &name, 1, NULL);
  CHECK(vx_bool_value(registered), "the name was not registered");

  vx_value *values[] = {root, connection, no, yes, only, name, registered};
  for (size_t i = 0; i < sizeof values / sizeof values[0]; ++i) vx_release(values[i]);
  return 0;
}
