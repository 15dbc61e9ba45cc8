/*
 * Declares the callback through which the page's controller asks for the plug-in gallery. The
 * method is listed once, in a macro that the class members, the adapter and the protocol
 * registration expand, so a change there reaches them together.
 */
#pragma once

#include "Platform/ObjC/Protocol.h"

// Only declared, because the controller's header includes this one.
class VXGettingStartedViewController;

using VXGettingStartedViewControllerRef = objc::Ref<VXGettingStartedViewController>;

#define VX_GETTING_STARTED_VIEW_CONTROLLER_DELEGATE_PROTOCOL(X, C)                                          \
  X(C, void, requestedShowPluginGallery, "gettingStartedViewControllerRequestedShowPluginGallery:", ,        \
    const VXGettingStartedViewControllerRef&)

// The managed program's side of the getting-started page: it shows the plug-in gallery on request.
class VXGettingStartedViewControllerDelegate {
 public:
  virtual ~VXGettingStartedViewControllerDelegate() = default;
  OBJC_PROTOCOL_MEMBERS(VX_GETTING_STARTED_VIEW_CONTROLLER_DELEGATE_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXGettingStartedViewControllerDelegate, VX_GETTING_STARTED_VIEW_CONTROLLER_DELEGATE_PROTOCOL)
