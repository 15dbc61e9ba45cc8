#pragma once

#include "Platform/ObjC/Protocol.h"

class VXPluginUpdatesViewController;

using VXPluginUpdatesViewControllerRef = objc::Ref<VXPluginUpdatesViewController>;

#define VX_PLUGIN_UPDATES_VIEW_CONTROLLER_DELEGATE_PROTOCOL(X, C)                                         \
  X(C, void, willExpand, "pluginUpdatesViewControllerWillExpand:", , const VXPluginUpdatesViewControllerRef&) \
  X(C, void, didCollapse, "pluginUpdatesViewControllerDidCollapse:", , const VXPluginUpdatesViewControllerRef&)

// The updates window's side of the outline: it grows before a detail row opens and shrinks after
// one closed, but not when it closed because another opens.
class VXPluginUpdatesViewControllerDelegate {
 public:
  virtual ~VXPluginUpdatesViewControllerDelegate() = default;
  OBJC_PROTOCOL_MEMBERS(VX_PLUGIN_UPDATES_VIEW_CONTROLLER_DELEGATE_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXPluginUpdatesViewControllerDelegate, VX_PLUGIN_UPDATES_VIEW_CONTROLLER_DELEGATE_PROTOCOL)
