/*
 * Registers WKNavigation under its runtime name, with no methods beyond the unavailable init.
 */
#include "Platform/WebKit/WKNavigation.h"

#include "Platform/ObjC/Registration.h"

namespace ns {

OBJC_CLASS(WKNavigation, "WKNavigation", .instanceMethods = {objc::unavailableInit()});

}  // namespace ns
