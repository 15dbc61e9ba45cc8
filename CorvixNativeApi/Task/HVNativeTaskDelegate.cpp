/*
 * Defines the delegate protocol for the runtime from its shared method list.
 */
#include "CorvixNativeApi/Task/HVNativeTaskDelegate.h"

#include "CorvixNativeApi/Task/HVNativeTask.h"

OBJC_PROTOCOL(HVNativeTaskDelegate, HV_NATIVE_TASK_DELEGATE_PROTOCOL, objc::ForeignAnswers);
