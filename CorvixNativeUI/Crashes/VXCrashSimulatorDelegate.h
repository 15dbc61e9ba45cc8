#pragma once

#include <string>

#include "Platform/ObjC/Protocol.h"

// The managed program's side of the crash simulator: lets an exception with the message escape in
// the managed runtime, which then ends the process and leaves its crash log.
#define VX_CRASH_SIMULATOR_DELEGATE_PROTOCOL(X, C)                                                   \
  X(C, void, simulateCrashByThrowingUnhandledDotNETException,                                         \
    "simulateCrashByThrowingUnhandledDotNETExceptionWithMessage:", , const std::string&)

class VXCrashSimulatorDelegate {
 public:
  virtual ~VXCrashSimulatorDelegate() = default;
  OBJC_PROTOCOL_MEMBERS(VX_CRASH_SIMULATOR_DELEGATE_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXCrashSimulatorDelegate, VX_CRASH_SIMULATOR_DELEGATE_PROTOCOL)
