/*
 * Registers the picker's answer as a read-only object, with the plain init refused.
 */
#include "CorvixNativeUI/UI/Specialized/CredentialPicker/VXCredentialPickerWindowControllerResult.h"

#include "Platform/ObjC/Registration.h"

using R = VXCredentialPickerWindowControllerResult;

// The enum getter is wrapped in a lambda so that the mode leaves as an integer: requestPermissions
// reaches the caller as 2.
VX_CLASS(VXCredentialPickerWindowControllerResult,
         .instanceMethods = {
             objc::unavailableInit(),
             {"mode", [](const R& r) { return static_cast<std::int64_t>(r.mode()); }},
             {"selectedCredentialID", &R::selectedCredentialID},
             {"username", &R::username},
             {"password", &R::password},
         });
