#pragma once

#include <cstdint>
#include <string>

#include "Platform/ObjC/Object.h"

// Named POSIX shared-memory segments, mapped read-write and shared. Every operation logs through
// an object answering logMessage:level:category:details: (nil logs nothing) and leaves no
// descriptor open. Only mappings made here can be unmapped, always with the length they were
// mapped with, so a wrong size can never unmap a neighbour.
class VXObjCSharedMemory final : public objc::Object {
 public:
  OBJC_OBJECT

  // A fresh segment of the requested size (an existing name is removed first); its actual length
  // goes to createdSize. Nullptr when any step fails; a failed create removes the name it made.
  static void* createSharedMemory(const std::string& filename, std::int64_t size, std::int64_t& createdSize,
                                  const objc::Value& logger);
  // An existing segment, mapped at its real length; nullptr when it cannot be opened or mapped, or
  // when it is shorter than the caller expects.
  static void* getSharedMemory(const std::string& filename, std::int64_t size, const objc::Value& logger);
  static bool unmapAndUnlinkSharedMemory(void* data, std::int64_t size, const std::string& filename,
                                         const objc::Value& logger);
  static bool unmapSharedMemory(void* data, std::int64_t size, const objc::Value& logger);
  static bool unlinkSharedMemory(const std::string& filename, const objc::Value& logger);
};
