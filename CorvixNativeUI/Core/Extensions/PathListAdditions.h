#pragma once

#include <string>
#include <vector>

#include "Platform/Foundation/URL.h"

// The elements joined as path components: no separator before the first, exactly one between two.
std::string vx_joinedToPath(const std::vector<std::string>& components);
// One file URL per path, in order: a folder is recognised on disk or by a trailing slash.
std::vector<objc::Ref<ns::URL>> vx_fileURLs(const std::vector<std::string>& paths);
// One file URL per path, each marked as a folder without looking at the disk.
std::vector<objc::Ref<ns::URL>> vx_directoryURLs(const std::vector<std::string>& paths);
