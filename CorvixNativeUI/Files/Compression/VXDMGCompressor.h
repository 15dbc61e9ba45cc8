#pragma once

#include "CorvixNativeUI/Files/Compression/VXCompressor.h"
#include "CorvixNativeUI/Files/Compression/VXDMGCompressorOptions.h"
#include "CorvixNativeUI/Files/FileManager/VXFileManager.h"
#include "CorvixNativeUI/Files/HDIUtil/VXHDIUtil.h"

// Packs a folder into a disk image and unpacks one by attaching it, copying its volume's items and
// detaching it again. Keeps only its options; calls may overlap.
class VXDMGCompressor final : public objc::Object, public VXCompressor {
 public:
  VXDMGCompressor() = default;
  explicit VXDMGCompressor(objc::Ref<VXDMGCompressorOptions> options,
                           objc::Ref<VXHDIUtil> tool = VXHDIUtil::shared(),
                           objc::Ref<VXFileManager> files = VXFileManager::defaultManager())
      : options_(std::move(options)), tool_(std::move(tool)), files_(std::move(files)) {}
  static objc::Ref<VXDMGCompressor> make(objc::Ref<VXDMGCompressorOptions> options,
                                         objc::Ref<VXHDIUtil> tool = VXHDIUtil::shared()) {
    return std::make_shared<VXDMGCompressor>(std::move(options), std::move(tool));
  }
  OBJC_OBJECT

  // The runtime's initWithOptions: on an allocated instance.
  void initWithOptions(objc::Ref<VXDMGCompressorOptions> options);

  const objc::Ref<VXDMGCompressorOptions>& options() const { return options_; }

  ns::Result<void> compressItemsAtPath(const std::string& sourceFolder, const std::string& archive) override;
  // The image is detached (or else ejected) after every successful attach, whatever happens between.
  ns::Result<void> decompressFileAtPath(const std::string& archive, const std::string& destination) override;

 private:
  // Detaches the volume, ejecting it when the detach fails; the eject's error when both fail.
  ns::Result<void> release(const std::string& mountPoint) const;

  objc::Ref<VXDMGCompressorOptions> options_;
  objc::Ref<VXHDIUtil> tool_ = VXHDIUtil::shared();
  objc::Ref<VXFileManager> files_ = VXFileManager::defaultManager();
};
