#pragma once

#include <string>

#include "CorvixNativeUI/Core/Bundles/VXFileManagerSystemDirectories.h"

// The application-support folders of the product, under its fixed folder name "Corvix".
std::string vx_corvixUserApplicationSupportPath(const VXFileManagerSystemDirectories& directories);
std::string vx_corvixSystemApplicationSupportPath(const VXFileManagerSystemDirectories& directories);
