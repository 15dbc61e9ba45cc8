/*
 * Defines the token manager's protocol from the member list its header declares.
 */
#include "CorvixNativeUI/UI/Specialized/ReplacementTokens/Handler/VXReplacementTokenManager.h"

OBJC_PROTOCOL(VXReplacementTokenManager, VX_REPLACEMENT_TOKEN_MANAGER_PROTOCOL, objc::ForeignAnswers);
