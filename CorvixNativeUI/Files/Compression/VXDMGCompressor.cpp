/*
 * Packs and unpacks disk images by driving the disk-image tool, testing the options first and the
 * paths second. Unpacking attaches the image, copies the visible top-level items of the mounted
 * volume and then releases the volume. Errors in the copying phase are held back until the release
 * has run, so control must not leave the method between attach and release.
 */
#include "CorvixNativeUI/Files/Compression/VXDMGCompressor.h"

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "CorvixNativeUI/Files/Compression/CompressorPaths.h"
#include "Platform/ObjC/Registration.h"

namespace {

ns::ErrorRef noOptions() { return vx_errorWithDescription("No disk-image compressor options were given."); }

std::vector<objc::MethodDef> compressorMethods() {
  auto methods = OBJC_PROTOCOL_METHODS(VXCompressor, VX_COMPRESSOR_PROTOCOL);
  // Plain init is registered as unavailable and ends the process when sent, so runtime callers
  // have to go through initWithOptions:.
  methods.insert(methods.end(), {
                                    objc::unavailableInit(),
                                    {"initWithOptions:", &VXDMGCompressor::initWithOptions},
                                    {"options", &VXDMGCompressor::options},
                                });
  return methods;
}

}  // namespace

VX_CLASS(VXDMGCompressor, .protocols = {"VXCompressor"}, .instanceMethods = compressorMethods());

void VXDMGCompressor::initWithOptions(objc::Ref<VXDMGCompressorOptions> options) { options_ = std::move(options); }

ns::Result<void> VXDMGCompressor::compressItemsAtPath(const std::string& sourceFolder, const std::string& archive) {
  // The runtime can pass nil to initWithOptions:, so the pointer is tested before its first use.
  if (!options_) return ns::failure(noOptions());
  if (auto checked = checkPathsToCompress(*files_, sourceFolder, archive); !checked) return checked;
  const auto create = VXHDIUtilCreateOptions::make();
  create->setTimeout(options_->timeout());
  create->setDmgFormat(options_->dmgFormat());
  create->setVolumeName(options_->volumeName());
  return tool_->createDMGAtPath(archive, sourceFolder, create);
}

ns::Result<void> VXDMGCompressor::decompressFileAtPath(const std::string& archive, const std::string& destination) {
  if (!options_) return ns::failure(noOptions());
  if (auto checked = checkPathsToDecompress(*files_, archive, destination); !checked) return checked;
  const auto attach = VXHDIUtilAttachOptions::make();
  attach->setTimeout(options_->timeout());
  attach->setNoBrowse(true);
  const auto attached = tool_->attachDMGFileAtPath(archive, attach);
  if (!attached) return ns::failure(attached.error());
  const std::string& mountPoint = (*attached)->mountPoint();

  bool isFolder = false;
  if (!files_->itemExistsAtPath(mountPoint, isFolder) || !isFolder) {
    // Nothing of the image is read, but it is not left attached either.
    (void)release(mountPoint);
    return ns::failure(vx_errorWithDescription("Mount Point does not exist"));
  }

  ns::ErrorRef failure;
  const auto items = files_->pathsOfItemsAtPath(
      mountPoint, VXDirectoryEnumerationOptions::make(std::nullopt, false, true, false, false));
  // A failed listing is only noted, not returned, because the volume still has to be released; the
  // loop below then runs over an empty list.
  if (!items) failure = items.error();
  for (const auto& item : items.value_or(std::vector<std::string>{})) {
    const std::string name = files_->fileNameForItemAtPath(item);
    // An item named like the destination becomes the destination: Foo.plugin unpacked to
    // /out/Foo.plugin lands there, not in /out/Foo.plugin/Foo.plugin. With /out/Plugins as
    // destination it goes to /out/Plugins/Foo.plugin.
    const std::string target = files_->fileNameForItemAtPath(destination) == name
                                   ? destination
                                   : files_->combinePathWithComponents({destination, name});
    if (auto copied = files_->copyItemAtPath(item, target, true); !copied) {
      // The first failed copy ends the loop, and items copied before it stay in the destination.
      failure = copied.error();
      break;
    }
  }

  // A release error takes precedence: when copying and releasing both fail, the copy error is not
  // reported.
  if (auto released = release(mountPoint); !released) return released;
  if (failure) return ns::failure(failure);
  return {};
}

ns::Result<void> VXDMGCompressor::release(const std::string& mountPoint) const {
  const auto detach = VXHDIUtilDetachOptions::make();
  detach->setForce(true);
  // The detach error is dropped here, since the eject below decides the outcome.
  if (tool_->detachVolumeAtMountPoint(mountPoint, detach)) return {};
  const auto eject = VXHDIUtilEjectOptions::make();
  eject->setForce(true);
  return tool_->ejectVolumeAtMountPoint(mountPoint, eject);
}
