/*
 * Generates the Objective-C protocol code for the intro popover's delegate from the method list in
 * its header.
 */
#include "CorvixNativeUI/UI/Specialized/Overview/OverviewDashboardIntro/VXOverviewDashboardIntroControllerDelegate.h"

#include "CorvixNativeUI/UI/Specialized/Overview/OverviewDashboardIntro/VXOverviewDashboardIntroController.h"

OBJC_PROTOCOL(VXOverviewDashboardIntroControllerDelegate, VX_OVERVIEW_DASHBOARD_INTRO_CONTROLLER_DELEGATE_PROTOCOL,
              objc::ForeignAnswers);
