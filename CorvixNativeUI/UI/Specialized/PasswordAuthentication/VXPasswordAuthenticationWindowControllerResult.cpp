/*
 * Exposes the prompt's answer to Objective-C through getters alone. Plain init is registered as
 * unavailable, because the values come in through the C++ constructor and cannot be changed
 * through these selectors.
 */
#include "CorvixNativeUI/UI/Specialized/PasswordAuthentication/VXPasswordAuthenticationWindowControllerResult.h"

#include "Platform/ObjC/Registration.h"

using R = VXPasswordAuthenticationWindowControllerResult;

VX_CLASS(VXPasswordAuthenticationWindowControllerResult,
         .instanceMethods = {
             objc::unavailableInit(),
             {"wasCanceled", &R::wasCanceled},
             {"password", &R::password},
             {"isPasswordCorrect", &R::isPasswordCorrect},
             {"addToKeychain", &R::addToKeychain},
             {"keychainRetrievalRequiresTouchID", &R::keychainRetrievalRequiresTouchID},
             {"allowKeychainModifications", &R::allowKeychainModifications},
         });
