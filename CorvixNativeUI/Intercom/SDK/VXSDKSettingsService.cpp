/*
 * Registers the settings protocol so that foreign objects can answer its query.
 */
#include "CorvixNativeUI/Intercom/SDK/VXSDKSettingsService.h"

OBJC_PROTOCOL(VXSDKSettingsService, VX_SDK_SETTINGS_SERVICE_PROTOCOL, objc::ForeignAnswers);
