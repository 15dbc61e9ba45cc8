/*
 * Registers the text encryption protocol so that foreign objects can answer it.
 */
#include "CorvixNativeUI/Intercom/SDK/VXSDKEncryptionService.h"

OBJC_PROTOCOL(VXSDKEncryptionService, VX_SDK_ENCRYPTION_SERVICE_PROTOCOL, objc::ForeignAnswers);
