#pragma once

#include <cstdint>
#include <optional>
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
  std::string prlimit = "/usr/bin/prlimit";
};

// Stricter unpacking for archives from elsewhere: the listed entry count and uncompressed total
// are checked before anything is written, unzip runs with each written file limited to
// `maximumEntryBytes` (a listing can understate sizes), and links may be asked to stay inside
// their top-level folder.
struct VXZIPExtractionLimits {
  std::uint64_t maximumEntries = 0;
  std::uint64_t maximumTotalBytes = 0;
  std::uint64_t maximumEntryBytes = 0;
  bool linksStayInTopLevelFolder = false;
};

// Packs a folder's contents into a ZIP archive with the zip tool and unpacks one with unzip, each
// run to completion on the calling thread without a time limit. An archive is listed before it is
// unpacked and refused, with nothing written, when an entry would land outside the destination.
class VXZIPCompressor final : public objc::Object, public VXCompressor {
 public:
  using Tools = VXZIPTools;

  VXZIPCompressor() = default;
  explicit VXZIPCompressor(objc::Ref<VXZIPCompressorOptions> options, Tools tools = {},
                           std::optional<VXZIPExtractionLimits> limits = std::nullopt)
      : options_(std::move(options)), tools_(std::move(tools)), limits_(limits) {}
  static objc::Ref<VXZIPCompressor> make(objc::Ref<VXZIPCompressorOptions> options, Tools tools = {},
                                         std::optional<VXZIPExtractionLimits> limits = std::nullopt) {
    return std::make_shared<VXZIPCompressor>(std::move(options), std::move(tools), limits);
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
  std::optional<VXZIPExtractionLimits> limits_;
  std::string domain_ = vx_frameworkErrorDomain();
};
