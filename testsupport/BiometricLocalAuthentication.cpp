/*
 * Registers the class so that its availability method can be called by selector.
 */
#include "testsupport/BiometricLocalAuthentication.h"

#include "Platform/ObjC/Registration.h"

VX_CLASS(BiometricLocalAuthentication,
         .instanceMethods = {{"isBiometricAuthenticationAvailable", &BiometricLocalAuthentication::isBiometricAuthenticationAvailable}});
