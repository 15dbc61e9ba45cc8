#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Platform/ObjC/Error.h"

// The applications that open a file, from the desktop's MIME database and default-application
// lists (GIO). An application is named by the path of its desktop file. Desktop entries declare
// no roles (viewer, editor, shell): every role mask gives the same answer.
namespace ns {

// The file's content type, from its name and its first bytes (a folder is "inode/directory").
std::optional<std::string> contentTypeOfFile(const std::string& path);
std::optional<std::string> defaultApplicationPathForFile(const std::string& path);
// In the desktop's order, the default first; nothing when the type cannot be read.
std::optional<std::vector<std::string>> applicationPathsForFile(const std::string& path);

}  // namespace ns
