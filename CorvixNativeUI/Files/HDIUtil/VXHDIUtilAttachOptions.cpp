/*
 * Translates the attach settings into hdiutil arguments and registers their accessors with the
 * runtime. VXHDIUtil appends the list to its own fixed arguments; the inherited time-out is not in
 * it, because that limits the process and is no tool option.
 */
#include "CorvixNativeUI/Files/HDIUtil/VXHDIUtilAttachOptions.h"

#include "CorvixNativeUI/Core/Extensions/ToolArguments.h"
#include "Platform/ObjC/Registration.h"

using C = VXHDIUtilAttachOptions;

VX_CLASS(VXHDIUtilAttachOptions,
         .superclass = "VXHDIUtilOptions",
         .instanceMethods = {
             {"noBrowse", &C::noBrowse},
             {"setNoBrowse:", &C::setNoBrowse},
             {"noAutoOpen", &C::noAutoOpen},
             {"setNoAutoOpen:", &C::setNoAutoOpen},
             {"readOnly", &C::readOnly},
             {"setReadOnly:", &C::setReadOnly},
             {"noVerify", &C::noVerify},
             {"setNoVerify:", &C::setNoVerify},
             {"noFileSystemCheck", &C::noFileSystemCheck},
             {"setNoFileSystemCheck:", &C::setNoFileSystemCheck},
             {"kernel", &C::kernel},
             {"setKernel:", &C::setKernel},
             {"mountPoint", &C::mountPoint},
             {"setMountPoint:", &C::setMountPoint},
             {"mountRandomUnderRootPath", &C::mountRandomUnderRootPath},
             {"setMountRandomUnderRootPath:", &C::setMountRandomUnderRootPath},
         });

std::vector<std::string> VXHDIUtilAttachOptions::arguments() const {
  std::vector<std::string> arguments;
  // The table fixes the order of the flags, whatever order the setters were called in.
  const std::pair<bool, const char*> flags[] = {
      {noBrowse_, "-nobrowse"}, {noAutoOpen_, "-noautoopen"},       {readOnly_, "-readonly"},
      {noVerify_, "-noverify"}, {noFileSystemCheck_, "-noautofsck"}, {kernel_, "-kernel"},
  };
  for (const auto& [set, flag] : flags)
    if (set) arguments.emplace_back(flag);
  // Independent of the mount point below: with both set, both pairs are passed, this one first.
  // The path helper keeps a folder named "-root" from being read as an option, by passing
  // "./-root".
  if (mountRandomUnderRootPath_ && !mountRandomUnderRootPath_->empty()) {
    arguments.emplace_back("-mountrandom");
    arguments.push_back(toolArgumentForPath(*mountRandomUnderRootPath_));
  }
  if (mountPoint_ && !mountPoint_->empty()) {
    arguments.emplace_back("-mountpoint");
    arguments.push_back(toolArgumentForPath(*mountPoint_));
  }
  return arguments;
}
