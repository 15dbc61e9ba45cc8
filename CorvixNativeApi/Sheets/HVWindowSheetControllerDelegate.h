#pragma once

#include "Platform/AppKit/View.h"
#include "Platform/ObjC/Protocol.h"

// What the managed program implements for a sheet controller: the system wants the sheet of this
// view shown (the user activated the application, say), so the delegate makes the view the visible
// one, which in turn sets it as the controller's active view.
#define HV_WINDOW_SHEET_CONTROLLER_DELEGATE_PROTOCOL(X, C) \
  X(C, void, hv_systemRequestsVisibilityForView, "hv_systemRequestsVisibilityForView:", , const objc::Ref<ns::View>&)

class HVWindowSheetControllerDelegate {
 public:
  virtual ~HVWindowSheetControllerDelegate() = default;
  OBJC_PROTOCOL_MEMBERS(HV_WINDOW_SHEET_CONTROLLER_DELEGATE_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(HVWindowSheetControllerDelegate, HV_WINDOW_SHEET_CONTROLLER_DELEGATE_PROTOCOL)
