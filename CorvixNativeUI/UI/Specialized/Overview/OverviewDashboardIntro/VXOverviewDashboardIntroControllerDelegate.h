/*
 * Declares the one-method protocol through which the intro popover reports its dismissal. A single
 * macro list feeds the class members, the adapter for foreign objects and the registration, so a
 * changed signature is edited in one place.
 */
#pragma once

#include "Platform/ObjC/Protocol.h"

class VXOverviewDashboardIntroController;

// The managed program's side of the intro popover: told once per "Got it!".
#define VX_OVERVIEW_DASHBOARD_INTRO_CONTROLLER_DELEGATE_PROTOCOL(X, C)                                       \
  X(C, void, overviewDashboardIntroControllerUserDidAcknowledge, "overviewDashboardIntroControllerUserDidAcknowledge:", , \
    const objc::Ref<VXOverviewDashboardIntroController>&)

class VXOverviewDashboardIntroControllerDelegate {
 public:
  virtual ~VXOverviewDashboardIntroControllerDelegate() = default;
  OBJC_PROTOCOL_MEMBERS(VX_OVERVIEW_DASHBOARD_INTRO_CONTROLLER_DELEGATE_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXOverviewDashboardIntroControllerDelegate, VX_OVERVIEW_DASHBOARD_INTRO_CONTROLLER_DELEGATE_PROTOCOL)
