#pragma once

#include <string>
#include <vector>

#include "Platform/Foundation/URL.h"

// The downloaded package files the gallery and the updates window keep until they hand them over.
namespace pluginpackagefiles {

// The extension a package's temporary file takes from its address, without the dot ("" for none).
std::string extensionOf(const ns::URL& url);

// Deletes files never handed over; one already gone is no failure.
void remove(const std::vector<std::string>& paths);

}  // namespace pluginpackagefiles
