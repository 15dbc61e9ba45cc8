/*
 * Defines the delegate protocol's runtime side from the list in its header.
 */
#include "CorvixNativeUI/Networking/PortMonitor/VXPortMonitorDelegate.h"

#include "CorvixNativeUI/Networking/PortMonitor/VXPortMonitor.h"

OBJC_PROTOCOL(VXPortMonitorDelegate, VX_PORT_MONITOR_DELEGATE_PROTOCOL, objc::ForeignAnswers);
