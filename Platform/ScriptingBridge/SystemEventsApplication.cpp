/*
 * Applies OBJC_CLASS to the abstract keystroke interface, outside its header.
 */
#include "Platform/ScriptingBridge/SystemEventsApplication.h"

#include "Platform/ObjC/Registration.h"

namespace ns {
OBJC_CLASS(SystemEventsApplication, "SystemEventsApplication");
}  // namespace ns
