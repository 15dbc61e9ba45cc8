#pragma once

#include "Platform/ObjC/Protocol.h"

class VXDisconnectedConnectionViewController;

// The managed program's side of a disconnected session's placeholder: the two buttons, and once,
// while the view is set up, whether to watch the host's port.
#define VX_DISCONNECTED_CONNECTION_VIEW_CONTROLLER_DELEGATE_PROTOCOL(X, C)                                  \
  X(C, void, didRequestCloseTab, "disconnectedConnectionViewControllerDidRequestCloseTab:", ,               \
    const objc::Ref<VXDisconnectedConnectionViewController>&)                                               \
  X(C, void, didRequestConnect, "disconnectedConnectionViewControllerDidRequestConnect:", ,                 \
    const objc::Ref<VXDisconnectedConnectionViewController>&)                                               \
  X(C, bool, shouldMonitorConnectionState, "disconnectedConnectionViewControllerShouldMonitorConnectionState:", , \
    const objc::Ref<VXDisconnectedConnectionViewController>&)

class VXDisconnectedConnectionViewControllerDelegate {
 public:
  virtual ~VXDisconnectedConnectionViewControllerDelegate() = default;
  OBJC_PROTOCOL_MEMBERS(VX_DISCONNECTED_CONNECTION_VIEW_CONTROLLER_DELEGATE_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXDisconnectedConnectionViewControllerDelegate, VX_DISCONNECTED_CONNECTION_VIEW_CONTROLLER_DELEGATE_PROTOCOL)
