/*
 * Defines the delegate protocol's runtime side from the same method list its header uses for the
 * members.
 */
#include "CorvixNativeUI/UI/Specialized/Dashboards/CrashReport/VXDashboardCrashReportViewControllerDelegate.h"

#include "CorvixNativeUI/UI/Specialized/Dashboards/CrashReport/VXDashboardCrashReportViewController.h"

OBJC_PROTOCOL(VXDashboardCrashReportViewControllerDelegate, VX_DASHBOARD_CRASH_REPORT_VIEW_CONTROLLER_DELEGATE_PROTOCOL,
              objc::ForeignAnswers);
