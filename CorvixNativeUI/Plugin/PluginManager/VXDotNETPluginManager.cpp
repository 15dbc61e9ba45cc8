/*
 * Reads the plug-in manager's properties through wrappers bound to one managed object, and wraps
 * each managed plug-in info in a native one.
 */
#include "CorvixNativeUI/Plugin/PluginManager/VXDotNETPluginManager.h"

#include "CorvixNativeUI/Plugin/PluginInfo/VXDotNETPluginInfo.h"

VXDotNETPluginManager::VXDotNETPluginManager(objc::Ref<VXDotNETObjectProtocol> instance)
    : instance_(std::move(instance)) {
  // Binding hands this object to the instance to connect its wrappers; with a null instance they
  // stay unbound.
  if (instance_) instance_->bindDotNETWrappers(*this);
}

VXDotNETWrapperList VXDotNETPluginManager::dotNETWrappers() {
  return {&installedPluginsAsIdAndNameDictionary_, &pluginsSortOrder_, &sortedInstalledPluginInfos_};
}

std::map<std::string, std::string> VXDotNETPluginManager::installedPluginsAsIdAndNameDictionary() {
  return installedPluginsAsIdAndNameDictionary_.wrappedValue();
}

std::map<ns::UUID, std::int32_t> VXDotNETPluginManager::pluginsSortOrder() { return pluginsSortOrder_.wrappedValue(); }

std::vector<objc::Ref<VXPluginInfo>> VXDotNETPluginManager::sortedInstalledPluginInfos() {
  std::vector<objc::Ref<VXPluginInfo>> infos;
  // Each managed reference is moved out of the list into its info, keeping the order.
  for (auto& managed : sortedInstalledPluginInfos_.wrappedValue()) infos.push_back(VXDotNETPluginInfo::make(std::move(managed)));
  return infos;
}
