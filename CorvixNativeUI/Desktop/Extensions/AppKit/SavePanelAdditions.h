#pragma once

#include <string>
#include <vector>

#include "Platform/AppKit/SavePanel.h"

// The paths the user chose: all of an open panel's, in its order; a save panel's one, or none.
std::vector<std::string> selectedFilePaths(const ns::SavePanel& panel);
