/*
 * Exercises shared memory through two classes and then connections through two more. Both memory
 * parts use the same segment name, so the first has to remove it before the second can create it
 * with another size. Addresses cross the bridge as unsigned integers and are turned back into
 * pointers here. In the connection part one object registers a name, a second is refused the same
 * name, and the second is then invalidated through its platform connection. `keep` collects the
 * values for release at the end.
 */
#include "ipc_scenario.h"

#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "Platform/ObjC/vx_bridge.h"
#include "testsupport/ScenarioCheck.h"

/* Room for 64 references to release at the end. `keep` hands a value beyond that back without
   listing it, so a longer scenario needs a larger array. */
static vx_value *owned[64];
static size_t owned_count;

static vx_value *keep(vx_value *value) {
  if (owned_count < sizeof owned / sizeof owned[0]) owned[owned_count++] = value;
  return value;
}

/* Keeps the result of each call, so that calls can be nested without a variable for every value in
   between. */
static vx_value *send(vx_value *receiver, const char *selector, vx_value *const *args, size_t nargs) {
  return keep(vx_send(receiver, selector, args, nargs, NULL));
}

/* A logger of the plain-value interface that keeps the last message it was given. */
static vx_value *remember(void *context, const char *selector, vx_value *const *args, size_t nargs) {
  /* The context must point to at least 256 bytes, the size of `logged`; a longer message is cut to
     fit. Each matching message replaces the one before. */
  if (selector != NULL && strcmp(selector, "logMessage:level:category:details:") == 0 && nargs == 4)
    snprintf((char *)context, 256, "%s", vx_string_value(args[0]));
  return NULL;
}

int ipc_scenario(const char *framework_library, const char *segment, const char *connection_name, char *failure,
                 size_t failure_size) {
  CHECK(dlopen(framework_library, RTLD_NOW | RTLD_GLOBAL) != NULL, "dlopen: %s", dlerror());
  owned_count = 0;

  /* Shared memory: the mapping's start crosses as its address. */
  vx_value *shared = keep(vx_class("VXSharedMemory"));
  vx_value *create_args[] = {keep(vx_string(segment)), keep(vx_int(4096)), keep(vx_nil())};
  vx_value *memory = send(shared, "createWithFilename:size:logger:", create_args, 3);
  CHECK(vx_kind_of(memory) == VX_OBJECT && strcmp(vx_class_name(memory), "VXSharedMemory") == 0, "no segment");
  CHECK(vx_int_value(send(memory, "size", NULL, 0)) == 4096, "wrong size");
  vx_value *data = send(memory, "data", NULL, 0);
  CHECK(vx_kind_of(data) == VX_UINT && vx_uint_value(data) != 0, "no start address");
  /* The text and its ending zero take 19 of the 4096 bytes. */
  strcpy((char *)(uintptr_t)vx_uint_value(data), "through the bridge");
  /* Mapping the same name again must show the bytes written through the first address, which tells
     shared memory from a copy. */
  vx_value *get_args[] = {create_args[0], create_args[1], create_args[2]};
  vx_value *again = send(shared, "getWithFilename:size:logger:", get_args, 3);
  CHECK(vx_uint_value(again) != 0 && strcmp((const char *)(uintptr_t)vx_uint_value(again), "through the bridge") == 0,
        "the second mapping does not show the bytes");
  /* Only the second mapping goes here; the first is still needed for the combined call below. */
  vx_value *unmap_args[] = {again, create_args[1], create_args[2]};
  CHECK(vx_bool_value(send(shared, "unmapData:size:logger:", unmap_args, 3)) == 1, "unmapData failed");
  vx_value *both_args[] = {data, create_args[1], create_args[0], create_args[2]};
  CHECK(vx_bool_value(send(shared, "unmapAndUnlinkData:size:filename:logger:", both_args, 4)) == 1,
        "unmapAndUnlinkData failed");
  /* The name went with the combined call, so removing it again must answer NO. It is also free now
     for the next part to create. */
  vx_value *unlink_args[] = {create_args[0], create_args[2]};
  CHECK(vx_bool_value(send(shared, "unlinkFilename:logger:", unlink_args, 2)) == 0, "a removed name was removed again");

  /* The plain-value class, with a foreign logger and the address of the size out-parameter. */
  char logged[256] = "";
  const char *protocols[] = {"VXObjCLogger"};
  vx_value *logger = keep(vx_foreign_object(protocols, 1, remember, logged));
  /* Filled in through its address, so it has to be a 64-bit variable that lives through the call.
     The size reported back must be the 100 asked for, not one rounded up to whole pages. */
  int64_t created_size = 0;
  vx_value *objc_shared = keep(vx_class("VXObjCSharedMemory"));
  vx_value *objc_args[] = {create_args[0], keep(vx_int(100)), keep(vx_uint((uint64_t)(uintptr_t)&created_size)), logger};
  vx_value *start = send(objc_shared, "createSharedMemoryWithFilename:size:createdSize:logger:", objc_args, 4);
  CHECK(vx_uint_value(start) != 0 && created_size == 100, "createSharedMemory gave size %lld", (long long)created_size);
  /* strstr returning `logged` itself means that the message begins with this text. */
  CHECK(strstr(logged, "Created shared memory with filename") == logged, "logged \"%s\"", logged);
  /* 200 bytes are asked of a segment created with 100, so the answer must be a null address. */
  vx_value *objc_get[] = {create_args[0], keep(vx_int(200)), logger};
  CHECK(vx_uint_value(send(objc_shared, "getSharedMemoryWithFilename:size:logger:", objc_get, 3)) == 0,
        "a short segment was mapped");
  vx_value *objc_unmap[] = {start, objc_args[1], logger};
  CHECK(vx_bool_value(send(objc_shared, "unmapSharedMemoryWithData:size:logger:", objc_unmap, 3)) == 1, "unmap failed");
  /* `start` is already unmapped, so the unmapping fails with 22, which is EINVAL. The name is
     removed all the same, as the unlink below finds nothing left. */
  vx_value *objc_both[] = {start, objc_args[1], create_args[0], logger};
  CHECK(vx_bool_value(send(objc_shared, "unmapAndUnlinkSharedMemoryWithData:size:filename:logger:", objc_both, 4)) == 0,
        "an unmapped start was unmapped again");
  CHECK(strcmp(logged, "Failed to unmap shared memory: 22") == 0, "logged \"%s\"", logged);
  vx_value *objc_unlink[] = {create_args[0], logger};
  CHECK(vx_bool_value(send(objc_shared, "unlinkSharedMemoryWithFilename:logger:", objc_unlink, 2)) == 0,
        "the name was still there");

  /* The connection classes. */
  vx_value *connection = send(keep(vx_class("VXIPCConnection")), "new", NULL, 0);
  CHECK(vx_kind_of(connection) == VX_OBJECT, "no VXIPCConnection");
  CHECK(vx_double_value(send(connection, "requestTimeout", NULL, 0)) > 0, "no default request time-out");
  /* 2.5 is exact in binary, so the value can be compared with == after its round trip. */
  vx_value *seconds = keep(vx_double(2.5));
  send(connection, "setReplyTimeout:", &seconds, 1);
  CHECK(vx_double_value(send(connection, "replyTimeout", NULL, 0)) == 2.5, "the reply time-out did not stick");
  vx_value *root = keep(vx_string("a root"));
  send(connection, "setRootObject:", &root, 1);
  CHECK(strcmp(vx_string_value(send(connection, "rootObject", NULL, 0)), "a root") == 0, "wrong root object");
  /* The slash makes this name invalid. The same connection must still accept a good name after the
     refusal. */
  vx_value *bad_name = keep(vx_string("no/slashes"));
  CHECK(vx_bool_value(send(connection, "registerName:", &bad_name, 1)) == 0, "an invalid name was registered");
  vx_value *name = keep(vx_string(connection_name));
  CHECK(vx_bool_value(send(connection, "registerName:", &name, 1)) == 1, "the name was not registered");
  CHECK(vx_bool_value(send(connection, "isValid", NULL, 0)) == 1, "the connection is not valid");

  /* A second owner, of the other class, shows that a name already served is refused across both
     classes. */
  vx_value *owner = send(keep(vx_class("VXObjCIPCConnection")), "new", NULL, 0);
  vx_value *platform = send(owner, "connection", NULL, 0);
  CHECK(strcmp(vx_class_name(platform), "NSConnection") == 0, "the platform connection is a %s", vx_class_name(platform));
  CHECK(vx_bool_value(send(owner, "registerName:", &name, 1)) == 0, "a served name was registered twice");
  /* Sent to the class, with the platform object as the argument; the owner that wraps it must then
     report itself invalid too. */
  send(keep(vx_class("VXObjCIPCConnection")), "invalidateConnection:", &platform, 1);
  CHECK(vx_bool_value(send(owner, "isValid", NULL, 0)) == 0, "invalidateConnection: left it valid");
  CHECK(vx_bool_value(send(platform, "isValid", NULL, 0)) == 0, "the platform connection is still valid");

  /* Goes backwards, so that a value is released before the earlier ones it was made from. */
  for (size_t i = owned_count; i > 0; --i) vx_release(owned[i - 1]);
  owned_count = 0;
  return 0;
}
