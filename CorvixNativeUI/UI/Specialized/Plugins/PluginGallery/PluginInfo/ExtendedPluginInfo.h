#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>

#include "CorvixNativeUI/Plugin/PluginInfo/VXPluginInfo.h"
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginGallery/PluginInfo/RecordReader.h"

namespace plugingallery {

// The descriptive half of a gallery record: texts copied as the plug-in info gives them, absent
// kept apart from empty.
struct ExtendedPluginInfo {
  std::string id;
  std::string name;
  std::optional<std::string> description;
  std::optional<std::string> shortDescription;
  std::optional<std::string> supportedProtocols;
  std::optional<std::string> objectTypeName;
  std::string version;
  std::optional<std::string> minAppVersion;
  std::optional<std::string> maxAppVersion;
  std::optional<std::string> pluginURL;
  std::optional<std::string> bundleURL;
  std::optional<std::string> updateURL;
  std::optional<std::string> publisherName;
  std::optional<std::string> publisherURL;
  std::optional<std::string> publisherEMail;
  std::optional<std::string> supportURL;
  std::optional<std::string> supportEMail;
  std::optional<std::string> licenseType;
  std::optional<std::string> licenseURL;
  std::optional<std::string> icon48Data;
  std::optional<std::string> icon256Data;
  std::optional<std::string> releaseNotesURL;
  std::optional<bool> markedAsIncompatibleInRepository;

  // The id in lower case, the protocols joined with ";", versions with all four components.
  static ExtendedPluginInfo make(VXPluginInfo& info);
  // "ID", "Name" and "Version" are required; other members are optional.
  static ns::Result<ExtendedPluginInfo> decode(const RecordReader& object);
  // Members in the order above, absent ones left out.
  nlohmann::ordered_json encoded() const;

  friend bool operator==(const ExtendedPluginInfo&, const ExtendedPluginInfo&) = default;
};

}  // namespace plugingallery
