/*
 * Describes what the plug-in gallery asks of its delegate as one table of result type, C++ name,
 * selector and argument types. The abstract class expands the table into its members, and the
 * adapter at the end takes the same table for delegates that are foreign objects. A C++ override
 * and a delegate that is reached by selector therefore answer the same calls. The gallery passes
 * itself as the first argument of each call.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CorvixNativeUI/Plugin/PluginInfo/VXPluginInfo.h"
#include "Platform/Base/UUID.h"
#include "Platform/ObjC/Protocol.h"

class VXPluginGalleryViewController;

using VXPluginGalleryViewControllerRef = objc::Ref<VXPluginGalleryViewController>;
using VXPluginInfoList = std::vector<objc::Ref<VXPluginInfo>>;

// A row's selector needs one colon for each argument type, the gallery included: showAlert has
// five colons for the gallery, the style and three strings.
#define VX_PLUGIN_GALLERY_VIEW_CONTROLLER_DELEGATE_PROTOCOL(X, C)                                                  \
  X(C, VXPluginInfoList, installedPluginInfos, "pluginGalleryViewControllerInstalledPluginInfos:", ,                \
    const VXPluginGalleryViewControllerRef&)                                                                         \
  X(C, bool, shouldContinueInstallingMultiplePlugins,                                                              \
    "pluginGalleryViewController:shouldContinueInstallingMultiplePlugins:", , const VXPluginGalleryViewControllerRef&, \
    std::int64_t)                                                                                                    \
  X(C, bool, installPluginAtFilePath, "pluginGalleryViewController:installPluginAtFilePath:", ,                      \
    const VXPluginGalleryViewControllerRef&, const std::string&)                                                     \
  X(C, bool, installPluginsAtFilePaths, "pluginGalleryViewController:installPluginsAtFilePaths:", ,                  \
    const VXPluginGalleryViewControllerRef&, const std::vector<std::string>&)                                        \
  X(C, void, uninstallPluginsWithIDs, "pluginGalleryViewController:uninstallPluginsWithIDs:", ,                      \
    const VXPluginGalleryViewControllerRef&, const std::vector<ns::UUID>&)                                           \
  X(C, void, showAlert, "pluginGalleryViewController:showAlertWithStyle:title:message:defaultButton:", ,             \
    const VXPluginGalleryViewControllerRef&, std::uint64_t, const std::string&, const std::string&,                  \
    const std::string&)

// The managed program's side of the plug-in gallery: the installed plug-ins, the question before a
// silent batch, the hand-over of checked package files, uninstalls and every alert.
class VXPluginGalleryViewControllerDelegate {
 public:
  virtual ~VXPluginGalleryViewControllerDelegate() = default;
  // An override has to repeat a row's types exactly, const and references included, or it will not
  // compile as an override.
  OBJC_PROTOCOL_MEMBERS(VX_PLUGIN_GALLERY_VIEW_CONTROLLER_DELEGATE_PROTOCOL)
};

// Takes the table by name, so a new row needs no second edit here.
OBJC_FOREIGN_ADAPTER(VXPluginGalleryViewControllerDelegate, VX_PLUGIN_GALLERY_VIEW_CONTROLLER_DELEGATE_PROTOCOL)
