#pragma once

#include <string>

#include "CorvixNativeUI/Files/Compression/VXZIPCompressor.h"
#include "CorvixNativeUI/Files/FileManager/VXFileManager.h"
#include "CorvixNativeUI/Files/HDIUtil/VXHDIUtil.h"
#include "CorvixNativeUI/Plugin/PluginBundle/VXPluginBundleKind.h"

// Tells plug-in bundles and their two package forms apart, packs a prepared source folder into
// either package and unpacks either package. Packages come from elsewhere, so unpacking checks
// what it would write first (size limits, links that stay inside the bundle, no special files)
// and replaces an installed bundle only once the new one is complete. Calls share nothing.
class VXPluginBundleUtils final : public objc::Object {
 public:
  VXPluginBundleUtils() : VXPluginBundleUtils(VXHDIUtil::shared()) {}
  explicit VXPluginBundleUtils(objc::Ref<VXHDIUtil> hdiUtil, VXZIPExtractionLimits limits = defaultLimits());
  static const objc::Ref<VXPluginBundleUtils>& shared();
  OBJC_OBJECT

  static constexpr const char* dmgPackageExtension = "pkd";
  static constexpr const char* zipPackageExtension = "pkz";
  static constexpr const char* uncompressedBundleExtension = "plugin";
  // What one package may hold: entries, bytes in all and bytes in one file.
  static VXZIPExtractionLimits defaultLimits();

  // Reads at most four bytes, without blocking; anything but a folder or a regular file is unknown.
  VXPluginBundleKind kindOfPluginBundleAtPath(const std::string& path) const;
  bool isPackagedPluginBundleKind(VXPluginBundleKind kind) const;
  bool isPackagedPluginBundleAtPath(const std::string& path) const;

  ns::Result<void> createZIPBundleAtPath(const std::string& path, const std::string& sourceDirectoryPath) const;
  ns::Result<void> extractZIPBundleAtPath(const std::string& path, const std::string& destination) const;
  ns::Result<void> createDMGBundleAtPath(const std::string& path, const std::string& sourceDirectoryPath,
                                         const std::string& volumeName) const;
  ns::Result<void> extractDMGBundleAtPath(const std::string& path, const std::string& destination) const;

  // Seconds between a failed attach or detach and the next try; tests shorten it.
  double sleepTimeForAttachAndDetachRetries = 0.75;

 private:
  ns::Result<void> verifySourceDirectoryPathForBundleCreation(const std::string& path) const;
  ns::Result<std::string> attachDMG(const std::string& path, const objc::Ref<VXHDIUtilAttachOptions>& options) const;
  ns::Result<void> detachDMG(const std::string& mountPoint, bool useEjectInsteadOfDetach, bool force) const;
  // Detaches forced, and after a pause ejects forced when that fails.
  ns::Result<void> release(const std::string& mountPoint) const;
  // Copies the bundle next to the target, then swaps it in.
  ns::Result<void> installCopy(const std::string& bundle, const std::string& destination) const;
  void pause() const;

  objc::Ref<VXZIPCompressor> zipCompressor_;
  objc::Ref<VXHDIUtil> hdiUtil_;
  VXZIPExtractionLimits limits_;
  objc::Ref<VXFileManager> files_ = VXFileManager::defaultManager();
};
