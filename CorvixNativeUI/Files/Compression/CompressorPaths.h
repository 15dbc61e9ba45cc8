#pragma once

#include <string>

#include "CorvixNativeUI/Files/FileManager/VXFileManager.h"
#include "Platform/ObjC/Error.h"

// What both compressors check before running a tool: every path is given, the folder to pack is a
// folder, and a destination that exists is one. Fails with `The specified path "<path>" does not
// exist.` quoting the path as passed.
ns::Result<void> checkPathsToCompress(const VXFileManager& files, const std::string& sourceFolder,
                                      const std::string& archive);
ns::Result<void> checkPathsToDecompress(const VXFileManager& files, const std::string& archive,
                                        const std::string& destination);
