/*
 * Tests the paths of a pack or unpack against the file manager and turns the first unsuitable one
 * into an error that quotes it.
 */
#include "CorvixNativeUI/Files/Compression/CompressorPaths.h"

#include <fmt/format.h>

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"

namespace {

ns::ErrorRef missing(const std::string& path) {
  return vx_errorWithDescription(fmt::format("The specified path \"{}\" does not exist.", path));
}

}  // namespace

ns::Result<void> checkPathsToCompress(const VXFileManager& files, const std::string& sourceFolder,
                                      const std::string& archive) {
  bool isFolder = false;
  if (sourceFolder.empty() || !files.itemExistsAtPath(sourceFolder, isFolder) || !isFolder)
    return ns::failure(missing(sourceFolder));
  // The archive is only tested for being empty, here and when unpacking, so a missing archive file
  // is left for the tool to report.
  if (archive.empty()) return ns::failure(missing(archive));
  return {};
}

ns::Result<void> checkPathsToDecompress(const VXFileManager& files, const std::string& archive,
                                        const std::string& destination) {
  if (archive.empty()) return ns::failure(missing(archive));
  bool isFolder = false;
  // A destination that does not exist yet passes; one that exists as a plain file gets the same
  // message as an empty path.
  if (destination.empty() || (files.itemExistsAtPath(destination, isFolder) && !isFolder))
    return ns::failure(missing(destination));
  return {};
}
