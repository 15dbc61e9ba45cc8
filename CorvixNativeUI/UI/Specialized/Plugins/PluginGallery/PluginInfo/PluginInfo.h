#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "CorvixNativeUI/UI/Specialized/Plugins/PluginGallery/PluginInfo/ExtendedPluginInfo.h"
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginGallery/PluginInfo/PluginInfoState.h"
#include "Platform/Base/Data.h"

namespace plugingallery {

// One plug-in as the gallery page and native code exchange it, always in a JSON array of records.
struct PluginInfo {
  std::string id;
  std::string pluginVersion;
  std::optional<std::string> minAppVersion;
  std::optional<std::string> maxAppVersion;
  std::optional<PluginInfoState> state;
  std::optional<std::string> packageExtension;
  std::optional<ExtendedPluginInfo> extendedPluginInfo;
  std::optional<bool> isInstalledVersionIncompatible;
  std::optional<std::int32_t> sortOrder;

  // The id in lower case, versions with all four components, the page's own fields absent.
  static PluginInfo make(VXPluginInfo& info);
  // "ID" and "PluginVersion" are required; "State" must be 0 or 1, "SortOrder" a whole number
  // within 32 bits; keys not in the record are ignored.
  static ns::Result<PluginInfo> decode(const RecordReader& object);
  // An array of records from the value the JSON reader gives: all of them, or the first record's
  // error.
  static ns::Result<std::vector<PluginInfo>> decodeArray(const objc::Value& array);
  // The JSON reader, then decodeArray; the reader's errors unchanged.
  static ns::Result<std::vector<PluginInfo>> arrayFromJSONData(const ns::Data& data);
  // Compact JSON text, members in field order, absent fields left out; text that is not valid
  // UTF-8 fails with NSCocoaErrorDomain 4866.
  static ns::Result<std::string> JSONText(const std::vector<PluginInfo>& records);

  // The version to show: a release (revision 1000) as major.minor, or major.minor.build when the
  // build is not 0; anything else as it stands.
  std::string humanReadableVersion() const;

  nlohmann::ordered_json encoded() const;

  friend bool operator==(const PluginInfo&, const PluginInfo&) = default;
};

}  // namespace plugingallery
