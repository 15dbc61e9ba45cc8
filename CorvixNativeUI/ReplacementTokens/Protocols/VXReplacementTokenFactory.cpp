/*
 * Hands the factory member list to OBJC_PROTOCOL, marked objc::ForeignAnswers.
 */
#include "CorvixNativeUI/ReplacementTokens/Protocols/VXReplacementTokenFactory.h"

OBJC_PROTOCOL(VXReplacementTokenFactory, VX_REPLACEMENT_TOKEN_FACTORY_PROTOCOL, objc::ForeignAnswers);
