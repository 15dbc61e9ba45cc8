#pragma once

#include "CorvixNativeUI/Data/VXDataContainer.h"
#include "Platform/ObjC/Protocol.h"

class VXDashboardCrashReportViewController;

// The managed program's side of the crash-report view: told of each successful edit, asked for the
// move-to menu's folder items (an array of menu items, each representing its folder's UUID), and
// told which folder the user chose.
#define VX_DASHBOARD_CRASH_REPORT_VIEW_CONTROLLER_DELEGATE_PROTOCOL(X, C)                                   \
  X(C, void, didUpdateCrashReport, "dashboardCrashReportViewController:didUpdateCrashReport:", ,           \
    const objc::Ref<VXDashboardCrashReportViewController>&, const objc::Ref<VXDataContainer>&)              \
  X(C, objc::Value, menuItemsForMoveToFolder,                                                              \
    "dashboardCrashReportViewController:menuItemsForMoveToFolderOfCrashReport:", ,                        \
    const objc::Ref<VXDashboardCrashReportViewController>&, const objc::Ref<VXDataContainer>&)              \
  X(C, void, moveCrashReport, "dashboardCrashReportViewController:moveCrashReport:toFolderWithID:", ,      \
    const objc::Ref<VXDashboardCrashReportViewController>&, const objc::Ref<VXDataContainer>&,              \
    const ns::UUID&)

class VXDashboardCrashReportViewControllerDelegate {
 public:
  virtual ~VXDashboardCrashReportViewControllerDelegate() = default;
  OBJC_PROTOCOL_MEMBERS(VX_DASHBOARD_CRASH_REPORT_VIEW_CONTROLLER_DELEGATE_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXDashboardCrashReportViewControllerDelegate,
                     VX_DASHBOARD_CRASH_REPORT_VIEW_CONTROLLER_DELEGATE_PROTOCOL)
