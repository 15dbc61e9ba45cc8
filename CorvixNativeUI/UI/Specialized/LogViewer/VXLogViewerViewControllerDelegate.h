#pragma once

#include <string>

#include "Platform/ObjC/Protocol.h"

class VXLogViewerViewController;

// The managed program's side of the log viewer: whether Clear asks first, the user's choice not to
// be asked again (only ever NO), and a store for another log file (any answer that is no store
// counts as none).
#define VX_LOG_VIEWER_VIEW_CONTROLLER_DELEGATE_PROTOCOL(X, C)                                                \
  X(C, bool, shouldShowClearLogWarning, "logViewerViewControllerShouldShowClearLogWarning:", ,               \
    const objc::Ref<VXLogViewerViewController>&)                                                             \
  X(C, void, storeShowClearLogWarning, "logViewerViewController:storeShowClearLogWarning:", ,                \
    const objc::Ref<VXLogViewerViewController>&, bool)                                                       \
  X(C, objc::Value, logStoreForFileAtPath, "logViewerViewController:logStoreForFileAtPath:error:", ,         \
    const objc::Ref<VXLogViewerViewController>&, const std::string&, ns::ErrorRef&)

class VXLogViewerViewControllerDelegate {
 public:
  virtual ~VXLogViewerViewControllerDelegate() = default;
  OBJC_PROTOCOL_MEMBERS(VX_LOG_VIEWER_VIEW_CONTROLLER_DELEGATE_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXLogViewerViewControllerDelegate, VX_LOG_VIEWER_VIEW_CONTROLLER_DELEGATE_PROTOCOL)
