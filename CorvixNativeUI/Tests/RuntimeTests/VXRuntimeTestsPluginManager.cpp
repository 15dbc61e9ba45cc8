/*
 * Writes what a plugin manager reports about its plugins to the runtime self-test log in three
 * passes: id and name pairs, sort positions, then one block per plugin in sorted order. It
 * compares nothing with expected values, so it ends in success.
 */
#include <fmt/format.h>

#include "CorvixNativeUI/Tests/RuntimeTests/VXRuntimeTests.h"

namespace {

// An absent list and an empty one both come out as empty text, so the log doesn't tell them apart;
// "tcp" and "udp" give "tcp, udp".
std::string joined(const std::optional<std::vector<std::string>>& items) {
  return items ? fmt::format("{}", fmt::join(*items, ", ")) : std::string();
}

}  // namespace

ns::Result<void> VXRuntimeTests::testPluginManager(VXPluginManager& pluginManager) {
  for (const auto& [id, name] : pluginManager.installedPluginsAsIdAndNameDictionary())
    log(fmt::format("Installed Plugin \"{}\" (ID: \"{}\")", name, id));
  for (const auto& [id, position] : pluginManager.pluginsSortOrder())
    log(fmt::format("Plugin Sort Order \"{}\" (ID: \"{}\")", position, id.uuidString()));
  for (const auto& info : pluginManager.sortedInstalledPluginInfos()) {
    log(fmt::format("[Plugin]\n"
                    "    Name:                   {}\n"
                    "    ID:                     {}\n"
                    "    Short Description:      {}\n"
                    "    Supported Protocols:    {}\n"
                    "    Version:                {}\n"
                    "    Version for Display:    {}\n"
                    "    Plugin Frameworks:      {}",
                    info->name(), info->id().uuidString(), info->shortDescription().value_or(""),
                    joined(info->supportedProtocols()), info->version()->string(), info->versionForDisplay(),
                    joined(info->pluginFrameworks())));
  }
  return {};
}
