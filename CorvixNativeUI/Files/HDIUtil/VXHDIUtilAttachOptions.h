/*
 * Carries the settings for attaching an image and can list them as tool arguments. A new object
 * has everything off or unset and so adds no arguments. The time-out comes from the base class and
 * is read separately by the attach operation.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "CorvixNativeUI/Files/HDIUtil/VXHDIUtilOptions.h"

// How an image is attached.
class VXHDIUtilAttachOptions final : public VXHDIUtilOptions {
 public:
  VXHDIUtilAttachOptions() = default;
  // Each call gives a separate object. Unlike the detach, eject and create options, these have no
  // shared default.
  static objc::Ref<VXHDIUtilAttachOptions> make() { return std::make_shared<VXHDIUtilAttachOptions>(); }
  OBJC_OBJECT

  bool noBrowse() const { return noBrowse_; }
  void setNoBrowse(bool value) { noBrowse_ = value; }
  bool noAutoOpen() const { return noAutoOpen_; }
  void setNoAutoOpen(bool value) { noAutoOpen_ = value; }
  bool readOnly() const { return readOnly_; }
  void setReadOnly(bool value) { readOnly_ = value; }
  bool noVerify() const { return noVerify_; }
  void setNoVerify(bool value) { noVerify_ = value; }
  bool noFileSystemCheck() const { return noFileSystemCheck_; }
  void setNoFileSystemCheck(bool value) { noFileSystemCheck_ = value; }
  bool kernel() const { return kernel_; }
  void setKernel(bool value) { kernel_ = value; }
  const std::optional<std::string>& mountPoint() const { return mountPoint_; }
  void setMountPoint(std::optional<std::string> path) { mountPoint_ = std::move(path); }
  const std::optional<std::string>& mountRandomUnderRootPath() const { return mountRandomUnderRootPath_; }
  void setMountRandomUnderRootPath(std::optional<std::string> path) { mountRandomUnderRootPath_ = std::move(path); }

  // The tool's arguments after "attach", the image and "-plist"; empty paths add nothing.
  std::vector<std::string> arguments() const;

 private:
  // Each flag that is true adds exactly one argument; false adds nothing and so leaves the choice
  // to hdiutil.
  bool noBrowse_ = false;
  bool noAutoOpen_ = false;
  bool readOnly_ = false;
  bool noVerify_ = false;
  bool noFileSystemCheck_ = false;
  bool kernel_ = false;
  std::optional<std::string> mountPoint_;
  // The folder under which hdiutil picks a randomly named mount point, not the mount point itself.
  std::optional<std::string> mountRandomUnderRootPath_;
};
