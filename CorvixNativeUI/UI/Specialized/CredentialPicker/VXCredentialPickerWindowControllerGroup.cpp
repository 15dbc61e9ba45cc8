/*
 * Registers the picker's heading row under a module-qualified class name, with its name readable
 * and the plain init refused.
 */
#include "CorvixNativeUI/UI/Specialized/CredentialPicker/VXCredentialPickerWindowControllerGroup.h"

#include "Platform/ObjC/Registration.h"

OBJC_CLASS(VXCredentialPickerWindowControllerGroup, "CorvixNativeUI.VXCredentialPickerWindowControllerGroup",
           .instanceMethods = {
               objc::unavailableInit(),
               {"name", &VXCredentialPickerWindowControllerGroup::name},
           });
