/*
 * Registers the credential picker protocol so that foreign objects can answer its call.
 */
#include "CorvixNativeUI/Intercom/SDK/VXSDKCredentialService.h"

#include "CorvixNativeUI/Intercom/SDK/VXEffectiveCredential.h"

OBJC_PROTOCOL(VXSDKCredentialService, VX_SDK_CREDENTIAL_SERVICE_PROTOCOL, objc::ForeignAnswers);
