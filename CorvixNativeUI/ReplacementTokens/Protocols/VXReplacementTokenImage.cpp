/*
 * Hands the token image member list to OBJC_PROTOCOL, marked objc::ForeignAnswers.
 */
#include "CorvixNativeUI/ReplacementTokens/Protocols/VXReplacementTokenImage.h"

OBJC_PROTOCOL(VXReplacementTokenImage, VX_REPLACEMENT_TOKEN_IMAGE_PROTOCOL, objc::ForeignAnswers);
