/*
 * Applies OBJC_CLASS to the abstract terminal interface, outside its header.
 */
#include "Platform/ScriptingBridge/TerminalApplication.h"

#include "Platform/ObjC/Registration.h"

namespace ns {
OBJC_CLASS(TerminalApplication, "TerminalApplication");
}  // namespace ns
