/*
 * Registers the crash-log protocol and its initializer selector with the runtime.
 */
#include "CorvixNativeUI/Crashes/VXCrashLog.h"

#include "Platform/ObjC/Registration.h"

OBJC_PROTOCOL(VXCrashLog, VX_CRASH_LOG_PROTOCOL, objc::ForeignAnswers,
              .initializers = {"initWithLogFilePath:fileManager:error:"});
