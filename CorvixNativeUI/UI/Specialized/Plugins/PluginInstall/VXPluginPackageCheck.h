#pragma once

#include <string>

#include "CorvixNativeUI/Core/Logging/VXLogger.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/ObjC/Error.h"

// The one check a downloaded plug-in package passes before the managed program may install it:
// its contents say it is a package, it unpacks (into a fresh private folder, removed afterwards)
// to exactly one "*.plugin" bundle, and that bundle is signed by the application's own team. A
// disk-image package fails: Linux has no disk images. Native only; the gallery and the updates
// window share it.
class VXPluginPackageCheck {
 public:
  // Against the running application's main bundle.
  static ns::Result<void> check(const std::string& packagePath, const objc::Ref<VXLogger>& logger);
  // Against another application bundle (tests and tools).
  static ns::Result<void> check(const std::string& packagePath, const objc::Ref<VXLogger>& logger,
                                const objc::Ref<ns::Bundle>& app);
};
