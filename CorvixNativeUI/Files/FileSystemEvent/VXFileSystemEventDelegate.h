#pragma once

#include <vector>

#include "CorvixNativeUI/Files/FileSystemEvent/VXFileSystemEvent.h"
#include "Platform/ObjC/Protocol.h"

using VXFileSystemEventList = std::vector<objc::Ref<VXFileSystemEvent>>;

// The receiver of an event stream's batches, called once per batch on the stream's queue.
#define VX_FILE_SYSTEM_EVENT_DELEGATE_PROTOCOL(X, C) \
  X(C, void, fileSystemEventsDidOccur, "fileSystemEventsDidOccur:", , const VXFileSystemEventList&)

class VXFileSystemEventDelegate {
 public:
  virtual ~VXFileSystemEventDelegate() = default;
  OBJC_PROTOCOL_MEMBERS(VX_FILE_SYSTEM_EVENT_DELEGATE_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXFileSystemEventDelegate, VX_FILE_SYSTEM_EVENT_DELEGATE_PROTOCOL)
