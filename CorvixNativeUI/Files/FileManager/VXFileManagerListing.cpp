/*
 * Lists the items below a folder in a single recursive walk, filtered by the caller's options.
 * Options and path are checked first, and each refusal returns an error with a description. For
 * every entry the walk decides two separate things: whether to descend into it and whether to
 * report it. Results keep the order of the walk, which is unspecified.
 */
#include <filesystem>

#include <fmt/format.h>

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "CorvixNativeUI/Files/FileManager/VXFileManager.h"
#include "Platform/Foundation/Packages.h"

namespace {

namespace fs = std::filesystem;

bool isBlank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

// The text after the last "." of the name, empty when there is none or the name starts with it.
std::string extensionOf(const std::string& name) {
  const auto dot = name.rfind('.');
  // "b.tar.gz" gives "gz", while ".profile" and "README" give nothing.
  return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot + 1);
}

std::string lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

ns::Result<std::vector<std::string>> VXFileManager::pathsOfItemsAtPath(
    const std::string& path, const objc::Ref<VXDirectoryEnumerationOptions>& options) const {
  if (!options) return ns::failure(vx_errorWithDescription("No listing options were given."));
  bool folder = false;
  if (path.empty() || !itemExistsAtPath(path, folder) || !folder)
    return ns::failure(vx_errorWithDescription(fmt::format("The specified path \"{}\" does not exist.", path)));
  const fs::path root = path.ends_with('/') ? path : path + "/";

  std::optional<std::string> filter;
  if (const auto& given = options->filterByExtension(); given && !isBlank(*given))
    filter = given->starts_with('.') ? given->substr(1) : *given;

  std::error_code error;
  fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error);
  if (error)
    return ns::failure(
        vx_errorWithDescription(fmt::format("Failed to create directory enumerator for path at \"{}\".", path)));
  std::vector<std::string> paths;
  // One pass; the entry's type comes from the walk itself, and links are never followed.
  for (const fs::recursive_directory_iterator end; it != end; it.increment(error)) {
    const fs::directory_entry& entry = *it;
    const std::string name = entry.path().filename().string();
    std::error_code typeError;
    // is_directory follows links, so is_symlink has to be asked first. A link to a folder
    // therefore counts as a plain item and is listed even when folders are left out.
    const bool isFolder = !entry.is_symlink(typeError) && entry.is_directory(typeError) && !typeError;
    if (!options->includeHiddenFiles() && name.starts_with('.')) {
      // Skipping the entry alone would still walk its contents, whose own names may not start with
      // a dot.
      if (isFolder) it.disable_recursion_pending();
      continue;
    }
    // Decided before the folder can be skipped below, so a folder left out of the results can
    // still have its contents listed.
    if (isFolder && (!options->includeSubdirectoryDescendants() ||
                     (!options->includePackageDescendants() && ns::isPackageExtension(extensionOf(name)))))
      it.disable_recursion_pending();
    if (isFolder && !options->includeDirectories()) continue;
    if (filter && !lowered(extensionOf(name)).ends_with(*filter)) continue;
    paths.push_back(entry.path().string());
  }
  return paths;
}
