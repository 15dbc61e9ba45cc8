/*
 * Declares the task's delegate as one macro list, from which the C++ members, the foreign adapter
 * and the protocol's definition are expanded, so their selectors and signatures stay in step.
 */
#pragma once

#include "Platform/Base/Data.h"
#include "Platform/ObjC/Protocol.h"

// Declared only, because HVNativeTask.h includes this header.
class HVNativeTask;

// What a child-process task tells about its child, from the task's watcher thread.
#define HV_NATIVE_TASK_DELEGATE_PROTOCOL(X, C)                                                               \
  X(C, void, taskDidReceiveData, "task:didReceiveData:", , const objc::Ref<HVNativeTask>&, const ns::Data&) \
  X(C, void, taskDidNotReceiveData, "taskDidNotReceiveData:", , const objc::Ref<HVNativeTask>&)             \
  X(C, void, taskDidExit, "taskDidExit:", , const objc::Ref<HVNativeTask>&)

class HVNativeTaskDelegate {
 public:
  virtual ~HVNativeTaskDelegate() = default;
  OBJC_PROTOCOL_MEMBERS(HV_NATIVE_TASK_DELEGATE_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(HVNativeTaskDelegate, HV_NATIVE_TASK_DELEGATE_PROTOCOL)
