#pragma once

#include "CorvixNativeUI/Intercom/Managed/VXDotNETObjectProtocol.h"
#include "CorvixNativeUI/Intercom/Managed/VXWrappedDotNETProperty.h"
#include "CorvixNativeUI/Plugin/PluginManager/VXPluginManager.h"

// The plug-in manager read live from the managed one. Each property is required: one that the
// managed object does not deliver in its form stops the program.
class VXDotNETPluginManager final : public VXPluginManager {
 public:
  explicit VXDotNETPluginManager(objc::Ref<VXDotNETObjectProtocol> instance);
  static std::shared_ptr<VXDotNETPluginManager> make(objc::Ref<VXDotNETObjectProtocol> instance) {
    return std::make_shared<VXDotNETPluginManager>(std::move(instance));
  }

  VXDotNETWrapperList dotNETWrappers();

  std::map<std::string, std::string> installedPluginsAsIdAndNameDictionary() override;
  std::map<ns::UUID, std::int32_t> pluginsSortOrder() override;
  // New plug-in infos at each call, one per managed info, in the managed order.
  std::vector<objc::Ref<VXPluginInfo>> sortedInstalledPluginInfos() override;

 private:
  const objc::Ref<VXDotNETObjectProtocol> instance_;
  VXWrappedDotNETProperty<std::map<std::string, std::string>> installedPluginsAsIdAndNameDictionary_{
      "InstalledPluginsAsIdAndNameDictionary"};
  VXWrappedDotNETProperty<std::map<ns::UUID, std::int32_t>> pluginsSortOrder_{"PluginsSortOrder"};
  VXWrappedDotNETProperty<std::vector<objc::Ref<VXDotNETObjectProtocol>>> sortedInstalledPluginInfos_{
      "SortedInstalledPluginInfos"};
};
