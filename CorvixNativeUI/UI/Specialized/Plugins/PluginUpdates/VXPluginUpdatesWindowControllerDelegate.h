#pragma once

#include <string>
#include <vector>

#include "Platform/ObjC/Protocol.h"

class VXPluginUpdatesWindowController;

using VXPluginUpdatesWindowControllerRef = objc::Ref<VXPluginUpdatesWindowController>;
using VXPluginUpdatePaths = std::vector<std::string>;

#define VX_PLUGIN_UPDATES_WINDOW_CONTROLLER_DELEGATE_PROTOCOL(X, C)                                              \
  X(C, void, installPluginsAtPaths, "pluginUpdatesWindowController:installPluginsAtPaths:restartAfterInstallation:", \
    , const VXPluginUpdatesWindowControllerRef&, const VXPluginUpdatePaths&, bool)                                  \
  X(C, void, didFinish, "pluginUpdatesWindowControllerDidFinish:", , const VXPluginUpdatesWindowControllerRef&)

// The managed program's side of the updates window: it installs a finished run's checked packages,
// whose files it then owns, and hears when the window has closed.
class VXPluginUpdatesWindowControllerDelegate {
 public:
  virtual ~VXPluginUpdatesWindowControllerDelegate() = default;
  OBJC_PROTOCOL_MEMBERS(VX_PLUGIN_UPDATES_WINDOW_CONTROLLER_DELEGATE_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXPluginUpdatesWindowControllerDelegate, VX_PLUGIN_UPDATES_WINDOW_CONTROLLER_DELEGATE_PROTOCOL)
