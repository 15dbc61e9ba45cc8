/*
 * Registers the prompt's result with the Objective-C runtime as a read-only object: three getters,
 * and a plain init that is refused.
 */
#include "CorvixNativeUI/UI/Specialized/ReconnectSessions/VXReconnectSessionsResult.h"

#include "Platform/ObjC/Registration.h"

namespace {

using R = VXReconnectSessionsResult;

}  // namespace

VX_CLASS(VXReconnectSessionsResult,
         .instanceMethods = {
             objc::unavailableInit(),
             {"wasCanceled", &R::wasCanceled},
             {"doNotAskAgain", &R::doNotAskAgain},
             {"selectedSessions", &R::selectedSessions},
         });
