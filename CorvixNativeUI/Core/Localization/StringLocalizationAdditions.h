#pragma once

#include <string>
#include <vector>

#include "CorvixNativeUI/Core/Localization/VXLocalizer.h"

// Localization of the text as a key through the localizer.
std::string vx_localized(const std::string& key, const VXLocalizer& localizer);
std::string vx_localized(const std::string& key, const VXLocalizer& localizer, const std::vector<std::string>& arguments);
std::string vx_localizedDotNETFormat(const std::string& key, const VXLocalizer& localizer,
                                     const std::vector<std::string>& arguments);
