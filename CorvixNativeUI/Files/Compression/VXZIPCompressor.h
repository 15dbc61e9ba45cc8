#pragma once

#include <string>
#include <vector>

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "CorvixNativeUI/Files/Compression/VXCompressor.h"
#include "CorvixNativeUI/Files/Compression/VXZIPCompressorOptions.h"

class VXSynchronousProcessResult;

// Where the compressor finds its tools.
struct VXZIPTools {
  std::string zip = "/usr/bin/zip";
  std::string unzip = "/usr/bin/unzip";
};

// Packs a folder's contents into a ZIP archive with the zip tool and unpacks one with unzip, each
// run to completion on the calling thread without a time limit. An archive is listed before it is
// unpacked and refused, with nothing written, when an entry would land outside the destination.
class VXZIPCompressor final : public objc::Object, public VXCompressor {
 public:
  using Tools = VXZIPTools;

  VXZIPCompressor() = default;
  explicit VXZIPCompressor(objc::Ref<VXZIPCompressorOptions> options, Tools tools = {})
      : options_(std::move(options)), tools_(std::move(tools)) {}
  static objc::Ref<VXZIPCompressor> make(objc::Ref<VXZIPCompressorOptions> options, Tools tools = {}) {
    return std::make_shared<VXZIPCompressor>(std::move(options), std::move(tools));
  }
  OBJC_OBJECT

  // The runtime's initWithOptions: on an allocated instance.
  void initWithOptions(objc::Ref<VXZIPCompressorOptions> options) { options_ = std::move(options); }

  const objc::Ref<VXZIPCompressorOptions>& options() const { return options_; }

  ns::Result<void> compressItemsAtPath(const std::string& sourceFolder, const std::string& archive) override;
  ns::Result<void> decompressFileAtPath(const std::string& archive, const std::string& destination) override;

 private:
  objc::Ref<VXSynchronousProcessResult> run(const std::string& tool, std::vector<std::string> arguments,
                                            const std::string& workingFolder = {}) const;
  // unzip's output for the arguments, its failure reported as the extraction's would be.
  ns::Result<std::string> unzipOutput(std::vector<std::string> arguments) const;
  // Nothing when every entry of the archive stays inside the destination.
  ns::Result<void> checkEntries(const std::string& archive) const;

  objc::Ref<VXZIPCompressorOptions> options_;
  Tools tools_;
  std::string domain_ = vx_frameworkErrorDomain();
};
