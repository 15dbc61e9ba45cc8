/*
 * Hands the picker member list to OBJC_PROTOCOL, marked objc::ForeignAnswers.
 */
#include "CorvixNativeUI/ReplacementTokens/Protocols/VXReplacementTokenPicker.h"

OBJC_PROTOCOL(VXReplacementTokenPicker, VX_REPLACEMENT_TOKEN_PICKER_PROTOCOL, objc::ForeignAnswers);
