/*
 * Puts a VXLogger-based interface in front of VXObjCSharedMemory: each call wraps the logger in an
 * adapter and forwards, and no mapping state is kept here beyond the address and length in a
 * created object. Creating gives an object with both values, while getting an existing segment
 * gives only its address. Since the object does not own the memory, its address is stale once
 * unmapData or unmapAndUnlinkData has succeeded, although data() still returns it.
 */
#include "CorvixNativeUI/Files/SharedMemory/VXSharedMemory.h"

#include "CorvixNativeUI/Core/Logging/VXObjCLoggerAdapter.h"
#include "CorvixNativeUI/Files/SharedMemory/VXObjCSharedMemory.h"
#include "Platform/ObjC/Registration.h"

namespace {

// Goes through uintptr_t, the integer type meant to hold a pointer, before widening to the 64 bits
// used in messages. A null pointer becomes 0, and pointer() turns 0 back into null.
std::uint64_t address(const void* data) { return reinterpret_cast<std::uintptr_t>(data); }
void* pointer(std::uint64_t address) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(address)); }

// Each call gets its own adapter; without a logger nothing is logged.
objc::Value adapted(const objc::Ref<VXLogger>& logger) {
  if (!logger) return objc::Value();
  return objc::Value(VXObjCLoggerAdapter::make(logger));
}

}  // namespace

// Instances come from createWithFilename:size:logger:, plain init being registered as unavailable.
// On failure that selector answers nil, whereas getWithFilename:size:logger: answers the address
// 0.
VX_CLASS(VXSharedMemory,
         .instanceMethods = {
              objc::unavailableInit(),
              {"data", [](const VXSharedMemory& self) { return address(self.data()); }},
              {"size", &VXSharedMemory::size},
          },
         .classMethods = {
              {"createWithFilename:size:logger:", &VXSharedMemory::createWithFilename},
              {"getWithFilename:size:logger:",
               [](const std::string& filename, std::int64_t size, const objc::Ref<VXLogger>& logger) {
                 return address(VXSharedMemory::getWithFilename(filename, size, logger));
               }},
              {"unmapAndUnlinkData:size:filename:logger:",
               [](std::uint64_t data, std::int64_t size, const std::string& filename, const objc::Ref<VXLogger>& logger) {
                 return VXSharedMemory::unmapAndUnlinkData(pointer(data), size, filename, logger);
               }},
              {"unmapData:size:logger:",
               [](std::uint64_t data, std::int64_t size, const objc::Ref<VXLogger>& logger) {
                 return VXSharedMemory::unmapData(pointer(data), size, logger);
               }},
              {"unlinkFilename:logger:", &VXSharedMemory::unlinkFilename},
          });

objc::Ref<VXSharedMemory> VXSharedMemory::createWithFilename(const std::string& filename, std::int64_t size,
                                                             const objc::Ref<VXLogger>& logger) {
  // The callee fills this in only on success, so it is read after the null check. The object then
  // reports the segment's actual length and not the one requested.
  std::int64_t createdSize = 0;
  void* data = VXObjCSharedMemory::createSharedMemory(filename, size, createdSize, adapted(logger));
  if (!data) return nullptr;
  return std::make_shared<VXSharedMemory>(data, createdSize);
}

// The result carries no length; a non-null address means that at least the requested number of
// bytes is mapped. It is released with unmapData, like the address of a created segment.
void* VXSharedMemory::getWithFilename(const std::string& filename, std::int64_t size,
                                      const objc::Ref<VXLogger>& logger) {
  return VXObjCSharedMemory::getSharedMemory(filename, size, adapted(logger));
}

// The size is passed on but does not decide how much is unmapped; the length recorded at mapping
// time does. False can mean that one of the two steps still succeeded, for example the name is
// gone although the address was unknown.
bool VXSharedMemory::unmapAndUnlinkData(void* data, std::int64_t size, const std::string& filename,
                                        const objc::Ref<VXLogger>& logger) {
  return VXObjCSharedMemory::unmapAndUnlinkSharedMemory(data, size, filename, adapted(logger));
}

// False means the address is not a current mapping of this process's table or munmap failed; the
// call beneath logs neither case.
bool VXSharedMemory::unmapData(void* data, std::int64_t size, const objc::Ref<VXLogger>& logger) {
  return VXObjCSharedMemory::unmapSharedMemory(data, size, adapted(logger));
}

// Only the name goes: memory already mapped under it stays usable and still needs unmapData. A
// name that does not exist, or is not valid, gives false without a log entry.
bool VXSharedMemory::unlinkFilename(const std::string& filename, const objc::Ref<VXLogger>& logger) {
  return VXObjCSharedMemory::unlinkSharedMemory(filename, adapted(logger));
}
