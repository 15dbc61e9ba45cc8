/*
 * Hands the resolver member list to OBJC_PROTOCOL, marked objc::ForeignAnswers.
 */
#include "CorvixNativeUI/ReplacementTokens/Protocols/VXReplacementTokenResolver.h"

OBJC_PROTOCOL(VXReplacementTokenResolver, VX_REPLACEMENT_TOKEN_RESOLVER_PROTOCOL, objc::ForeignAnswers);
