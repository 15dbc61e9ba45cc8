/*
 * Registers the file service protocol and its single conversion call.
 */
#include "CorvixNativeUI/Intercom/SDK/VXSDKANSIFileService.h"

OBJC_PROTOCOL(VXSDKANSIFileService, VX_SDK_ANSI_FILE_SERVICE_PROTOCOL, objc::ForeignAnswers);
