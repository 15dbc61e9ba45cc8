/*
 * Hands the localizer member list to OBJC_PROTOCOL, marked objc::ForeignAnswers.
 */
#include "CorvixNativeUI/ReplacementTokens/Protocols/VXReplacementTokenLocalizer.h"

OBJC_PROTOCOL(VXReplacementTokenLocalizer, VX_REPLACEMENT_TOKEN_LOCALIZER_PROTOCOL, objc::ForeignAnswers);
