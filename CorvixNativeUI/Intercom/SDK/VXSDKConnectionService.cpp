/*
 * Registers the connection service protocol, including both connectAdHoc overloads.
 */
#include "CorvixNativeUI/Intercom/SDK/VXSDKConnectionService.h"

OBJC_PROTOCOL(VXSDKConnectionService, VX_SDK_CONNECTION_SERVICE_PROTOCOL, objc::ForeignAnswers);
