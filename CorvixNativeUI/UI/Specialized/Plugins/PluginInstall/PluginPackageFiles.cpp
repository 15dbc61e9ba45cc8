/*
 * Reads the extension from a URL's path and deletes listed files, ignoring errors.
 */
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginInstall/PluginPackageFiles.h"

#include <filesystem>
#include <system_error>

namespace pluginpackagefiles {

std::string extensionOf(const ns::URL& url) {
  const auto extension = std::filesystem::path(url.path()).extension().string();
  // extension() keeps the dot: "Sync.pkz" first gives ".pkz", then "pkz".
  return extension.empty() ? extension : extension.substr(1);
}

void remove(const std::vector<std::string>& paths) {
  for (const auto& path : paths) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
}

}  // namespace pluginpackagefiles
