#pragma once

#include <cstdint>
#include <string>

#include "CorvixNativeUI/Core/Logging/VXLogger.h"
#include "Platform/ObjC/Object.h"

// One mapped shared-memory segment, and the operations of VXObjCSharedMemory for callers with a
// VXLogger. Releasing it does not unmap the segment: the caller unmaps and removes it.
class VXSharedMemory final : public objc::Object {
 public:
  VXSharedMemory(void* data, std::int64_t size) : data_(data), size_(size) {}
  OBJC_OBJECT

  void* data() const { return data_; }
  // The segment's actual length, which may differ from the size asked for.
  std::int64_t size() const { return size_; }

  static objc::Ref<VXSharedMemory> createWithFilename(const std::string& filename, std::int64_t size,
                                                      const objc::Ref<VXLogger>& logger);
  static void* getWithFilename(const std::string& filename, std::int64_t size, const objc::Ref<VXLogger>& logger);
  static bool unmapAndUnlinkData(void* data, std::int64_t size, const std::string& filename,
                                 const objc::Ref<VXLogger>& logger);
  static bool unmapData(void* data, std::int64_t size, const objc::Ref<VXLogger>& logger);
  static bool unlinkFilename(const std::string& filename, const objc::Ref<VXLogger>& logger);

 private:
  void* data_;
  std::int64_t size_;
};
