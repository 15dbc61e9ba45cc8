/*
 * Lists the configuration's getters and setters under their Objective-C selectors and registers
 * the class with them.
 */
#include "CorvixNativeUI/Alerts/FilePanels/VXFilePanelConfiguration.h"

#include "Platform/ObjC/Registration.h"

// Returns a new vector on every call, so a caller can add entries to its copy without affecting
// this class.
std::vector<objc::MethodDef> VXFilePanelConfiguration::methods() {
  using C = VXFilePanelConfiguration;
  return {
      {"allowedFileTypes", &C::allowedFileTypes},
      {"setAllowedFileTypes:", &C::setAllowedFileTypes},
      {"allowOtherFileTypes", &C::allowOtherFileTypes},
      {"setAllowOtherFileTypes:", &C::setAllowOtherFileTypes},
      {"defaultDirectoryPath", &C::defaultDirectoryPath},
      {"setDefaultDirectoryPath:", &C::setDefaultDirectoryPath},
      {"hideFileExtension", &C::hideFileExtension},
      {"setHideFileExtension:", &C::setHideFileExtension},
      {"showHiddenFiles", &C::showHiddenFiles},
      {"setShowHiddenFiles:", &C::setShowHiddenFiles},
      {"canCreateDirectories", &C::canCreateDirectories},
      {"setCanCreateDirectories:", &C::setCanCreateDirectories},
      {"title", &C::title},
      {"setTitle:", &C::setTitle},
      {"prompt", &C::prompt},
      {"setPrompt:", &C::setPrompt},
      {"message", &C::message},
      {"setMessage:", &C::setMessage},
      {"accessoryView", &C::accessoryView},
      {"setAccessoryView:", &C::setAccessoryView},
  };
}

// Plain init is not marked unavailable here, unlike in the panel, file type and result classes:
// the member defaults already make a usable object.
VX_CLASS(VXFilePanelConfiguration, .instanceMethods = VXFilePanelConfiguration::methods());
