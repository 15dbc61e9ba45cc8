/*
 * Registers the credential protocol, with its member list, for foreign answers.
 */
#include "CorvixNativeUI/Intercom/SDK/VXEffectiveCredential.h"

OBJC_PROTOCOL(VXEffectiveCredential, VX_EFFECTIVE_CREDENTIAL_PROTOCOL, objc::ForeignAnswers);
