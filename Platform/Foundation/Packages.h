#pragma once

#include <string_view>

namespace ns {

// Whether a folder with this extension is a package, shown as one item: app, bundle, framework,
// plugin and xpc (any case).
bool isPackageExtension(std::string_view extension);

}  // namespace ns
