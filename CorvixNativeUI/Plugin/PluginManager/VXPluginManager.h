#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "CorvixNativeUI/Plugin/PluginInfo/VXPluginInfo.h"

// The native view of the plug-in manager: what is installed, by identifier and name; each plug-in's
// sort position; the installed plug-ins in the manager's order.
class VXPluginManager {
 public:
  virtual ~VXPluginManager() = default;
  virtual std::map<std::string, std::string> installedPluginsAsIdAndNameDictionary() = 0;
  virtual std::map<ns::UUID, std::int32_t> pluginsSortOrder() = 0;
  virtual std::vector<objc::Ref<VXPluginInfo>> sortedInstalledPluginInfos() = 0;
};
