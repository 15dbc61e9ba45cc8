#pragma once

#include "Platform/Base/Data.h"
#include "Platform/ObjC/Protocol.h"

class VXProcess;

// What a live process tells about its child. Calls come from the process's watcher thread and
// may come while another thread uses the delegate.
#define VX_PROCESS_DELEGATE_PROTOCOL(X, C)                                                                         \
  X(C, void, processDidReceiveData, "process:didReceiveData:", , const objc::Ref<VXProcess>&, const ns::Data&) \
  X(C, void, processDidNotReceiveData, "processDidNotReceiveData:", , const objc::Ref<VXProcess>&)             \
  X(C, void, processDidExit, "processDidExit:", , const objc::Ref<VXProcess>&)

class VXProcessDelegate {
 public:
  virtual ~VXProcessDelegate() = default;
  OBJC_PROTOCOL_MEMBERS(VX_PROCESS_DELEGATE_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXProcessDelegate, VX_PROCESS_DELEGATE_PROTOCOL)
