#pragma once

#include "Platform/ObjC/Protocol.h"

class VXPortMonitor;

// Told on the main queue whenever a monitor's status changes; it reads the status itself.
#define VX_PORT_MONITOR_DELEGATE_PROTOCOL(X, C) \
  X(C, void, portMonitorDidChangeState, "portMonitorDidChangeState:", , const objc::Ref<VXPortMonitor>&)

class VXPortMonitorDelegate {
 public:
  virtual ~VXPortMonitorDelegate() = default;
  OBJC_PROTOCOL_MEMBERS(VX_PORT_MONITOR_DELEGATE_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXPortMonitorDelegate, VX_PORT_MONITOR_DELEGATE_PROTOCOL)
