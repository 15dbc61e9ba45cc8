/*
 * Expands the flag list twice, into getters and into a table of names pointing at them, so a flag
 * added to the list is published without an edit here.
 */
#include "CorvixNativeUI/Files/FileSystemEvent/VXFileSystemEventFlags.h"

#include <vector>

#include "Platform/ObjC/Registration.h"

namespace {

// Each getter widens its value to a signed 64-bit integer.
struct RawValues {
#define VX_FLAG_GETTER(name, value) \
  static std::int64_t name() { return value; }
  VX_FILE_SYSTEM_EVENT_FLAGS(VX_FLAG_GETTER)
#undef VX_FLAG_GETTER
};

std::vector<objc::ClassMethodDef> flagProperties() {
  return {
#define VX_FLAG_PROPERTY(name, value) {#name, &RawValues::name},
      VX_FILE_SYSTEM_EVENT_FLAGS(VX_FLAG_PROPERTY)
#undef VX_FLAG_PROPERTY
  };
}

}  // namespace

VX_CLASS(VXFileSystemEventFlagRawValues, .classMethods = flagProperties());
