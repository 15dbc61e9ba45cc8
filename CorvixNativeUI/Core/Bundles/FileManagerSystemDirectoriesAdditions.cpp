/*
 * Gives the user and system application-support paths for one fixed application name, by passing
 * that name to the general directory lookups. The category makes both reachable as selectors too.
 */
#include "CorvixNativeUI/Core/Bundles/FileManagerSystemDirectoriesAdditions.h"

#include "Platform/ObjC/Registration.h"

namespace {

// Both paths depend on this name, so changing it moves the user and system folders together.
constexpr const char* applicationFolderName = "Corvix";

const objc::CategoryRegistration category{{
    .className = "VXFileManagerSystemDirectories",
    .instanceMethods =
        {
            {"vx_corvixUserApplicationSupportPath",
             [](const VXFileManagerSystemDirectories& self) { return vx_corvixUserApplicationSupportPath(self); }},
            {"vx_corvixSystemApplicationSupportPath",
             [](const VXFileManagerSystemDirectories& self) { return vx_corvixSystemApplicationSupportPath(self); }},
        },
}};

}  // namespace

std::string vx_corvixUserApplicationSupportPath(const VXFileManagerSystemDirectories& directories) {
  return directories.userApplicationSupportPathForApplicationNamed(applicationFolderName);
}

std::string vx_corvixSystemApplicationSupportPath(const VXFileManagerSystemDirectories& directories) {
  return directories.systemApplicationSupportPathForApplicationNamed(applicationFolderName);
}
