/*
 * Declares whom the prompt tells its answers. One macro table pairs the C++ method with its
 * selector and argument types, and the class, the adapter and the registration are expanded from
 * it, so they cannot drift apart.
 */
#pragma once

#include "Platform/ObjC/Protocol.h"

// Forward declarations, because the controller's header includes this one.
class VXReconnectSessionsViewController;
class VXReconnectSessionsResult;

// The managed program's side of the reconnect prompt: told of each answer.
#define VX_RECONNECT_SESSIONS_VIEW_CONTROLLER_DELEGATE_PROTOCOL(X, C)                                 \
  X(C, void, didFinishWithResult, "reconnectSessionsViewController:didFinishWithResult:", ,           \
    const objc::Ref<VXReconnectSessionsViewController>&, const objc::Ref<VXReconnectSessionsResult>&)

class VXReconnectSessionsViewControllerDelegate {
 public:
  virtual ~VXReconnectSessionsViewControllerDelegate() = default;
  OBJC_PROTOCOL_MEMBERS(VX_RECONNECT_SESSIONS_VIEW_CONTROLLER_DELEGATE_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXReconnectSessionsViewControllerDelegate, VX_RECONNECT_SESSIONS_VIEW_CONTROLLER_DELEGATE_PROTOCOL)
