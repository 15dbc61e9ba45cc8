/*
 * Hands the delegate member list to OBJC_PROTOCOL; the picker, forward-declared in the header, is
 * complete here.
 */
#include "CorvixNativeUI/ReplacementTokens/Protocols/VXReplacementTokenPickerDelegate.h"

#include "CorvixNativeUI/ReplacementTokens/Protocols/VXReplacementTokenPicker.h"

OBJC_PROTOCOL(VXReplacementTokenPickerDelegate, VX_REPLACEMENT_TOKEN_PICKER_DELEGATE_PROTOCOL, objc::ForeignAnswers);
