/*
 * Generates the runtime side of the older logging protocol from its header's method list.
 */
#include "CorvixNativeUI/Core/Logging/VXObjCLogger.h"

OBJC_NATIVE_PROTOCOL(VXObjCLogger, VX_OBJC_LOGGER_PROTOCOL);
