/*
 * Hands the token member list to OBJC_PROTOCOL, marked objc::ForeignAnswers.
 */
#include "CorvixNativeUI/ReplacementTokens/Protocols/VXReplacementToken.h"

OBJC_PROTOCOL(VXReplacementToken, VX_REPLACEMENT_TOKEN_PROTOCOL, objc::ForeignAnswers);
