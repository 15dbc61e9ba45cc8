/*
 * Defines the UI manager protocol, including the handler's full type, which the header only
 * forward-declares.
 */
#include "CorvixNativeUI/UI/Specialized/ReplacementTokens/Handler/VXReplacementTokenUIManager.h"

#include "CorvixNativeUI/UI/Specialized/ReplacementTokens/Handler/VXReplacementTokenPickerHandler.h"

OBJC_PROTOCOL(VXReplacementTokenUIManager, VX_REPLACEMENT_TOKEN_UI_MANAGER_PROTOCOL, objc::ForeignAnswers);
