#include "CorvixNativeUI/Files/Process/RunningApplication/VXRunningApplication.h"
#include "Platform/ObjC/Registration.h"

namespace {

// The same look-up on the platform's class, answering the framework's object.
const objc::CategoryRegistration category{{
    .className = "NSRunningApplication",
    .classMethods = {
        {"applicationWithProcessIdentifier:allowFallbackToGroupApplication:allowFallbackToParentApplication:",
         &VXRunningApplication::applicationWithProcessIdentifier},
    },
}};

}  // namespace
