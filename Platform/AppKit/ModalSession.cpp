/*
 * Registers ModalSession with the Objective-C layer as NSModalSession.
 */
#include "Platform/AppKit/ModalSession.h"

#include "Platform/ObjC/Registration.h"

namespace ns {
OBJC_CLASS(ModalSession, "NSModalSession");

}  // namespace ns
