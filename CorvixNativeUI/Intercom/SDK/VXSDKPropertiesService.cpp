/*
 * Registers the properties and settings window protocol for foreign objects to answer.
 */
#include "CorvixNativeUI/Intercom/SDK/VXSDKPropertiesService.h"

OBJC_PROTOCOL(VXSDKPropertiesService, VX_SDK_PROPERTIES_SERVICE_PROTOCOL, objc::ForeignAnswers);
