/*
 * Registers the dashboard lookup protocol so that foreign objects can answer it.
 */
#include "CorvixNativeUI/Intercom/SDK/VXSDKDashboardService.h"

#include "CorvixNativeUI/Intercom/Managed/VXDotNETTypeProtocol.h"

OBJC_PROTOCOL(VXSDKDashboardService, VX_SDK_DASHBOARD_SERVICE_PROTOCOL, objc::ForeignAnswers);
