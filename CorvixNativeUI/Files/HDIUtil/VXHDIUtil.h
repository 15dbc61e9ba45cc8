#pragma once

#include <optional>
#include <string>
#include <vector>

#include "CorvixNativeUI/Files/HDIUtil/VXHDIUtilAttachOptions.h"
#include "CorvixNativeUI/Files/HDIUtil/VXHDIUtilAttachResult.h"
#include "CorvixNativeUI/Files/HDIUtil/VXHDIUtilCreateOptions.h"
#include "CorvixNativeUI/Files/HDIUtil/VXHDIUtilDetachOptions.h"
#include "CorvixNativeUI/Files/HDIUtil/VXHDIUtilEjectOptions.h"
#include "Platform/Base/Data.h"
#include "Platform/ObjC/Error.h"

class VXSynchronousProcessResult;

// Drives the disk-image tool, run to completion on the calling thread. The tool is looked up along
// "PATH" when the object is made; without one, every operation fails at once with a start error
// saying that disk images are not available here. Calls share nothing and may overlap.
class VXHDIUtil final : public objc::Object {
 public:
  VXHDIUtil();
  static objc::Ref<VXHDIUtil> make() { return std::make_shared<VXHDIUtil>(); }
  static const objc::Ref<VXHDIUtil>& shared();
  OBJC_OBJECT

  static constexpr const char* defaultMountPoint = "/Volumes";
  static constexpr const char* dmgFormatUdif = "UDRO";
  static constexpr const char* dmgFormatUdifAdc = "UDCO";
  static constexpr const char* dmgFormatUdifZlib = "UDZO";
  static constexpr const char* dmgFormatUdifLzfse = "ULFO";
  static constexpr const char* dmgFormatUdifLzma = "ULMO";
  static constexpr const char* dmgFormatUdifBzip2 = "UDBZ";

  // Where the tool was found, if it was.
  const std::optional<std::string>& toolPath() const { return toolPath_; }

  ns::Result<objc::Ref<VXHDIUtilAttachResult>> attachDMGFileAtPath(
      const std::string& path, const objc::Ref<VXHDIUtilAttachOptions>& options) const;
  ns::Result<void> detachVolumeAtMountPoint(const std::string& mountPoint,
                                            const objc::Ref<VXHDIUtilDetachOptions>& options) const;
  ns::Result<void> ejectVolumeAtMountPoint(const std::string& mountPoint,
                                           const objc::Ref<VXHDIUtilEjectOptions>& options) const;
  ns::Result<void> createDMGAtPath(const std::string& path, const std::string& sourcePath,
                                   const objc::Ref<VXHDIUtilCreateOptions>& options) const;

  // The mount point named in the attach run's property-list output: the first entity's string
  // "mount-point". Anything else fails with "Failed to attach DMG Bundle. Failed to parse output
  // from hdiutil." in the domain, the reason underneath.
  static ns::Result<std::string> mountPointInAttachOutput(const std::optional<ns::Data>& output,
                                                         const std::string& domain);

 private:
  ns::Result<objc::Ref<VXSynchronousProcessResult>> run(std::vector<std::string> arguments, double timeout,
                                                              const std::string& prefix) const;

  std::string domain_;
  std::optional<std::string> toolPath_;
};
