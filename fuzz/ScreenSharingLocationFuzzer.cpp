// Screen-sharing location files: any bytes give a location or nil, never an abort.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "CorvixNativeUI/Import/ScreenSharing/VXScreenSharingLocationFile.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto location =
      VXScreenSharingLocationFile::withFilePath("/fuzz/a.vncloc", std::string_view(reinterpret_cast<const char*>(data), size));
  if (!location) return 0;
  const auto plain = VXScreenSharingLocationFile::urlWithoutVNCScheme(location->url());
  FUZZ_CHECK(plain.size() == location->url().size() || plain.size() + 6 == location->url().size());
  if (const auto& attributes = location->restorationAttributes()) {
    // The values themselves do not matter. The sums only make every accessor named here run on
    // attributes read from arbitrary bytes, and the cast to void drops the result.
    static_cast<void>(attributes->autoClipboard() + attributes->isFullScreen() + attributes->scalingMode());
    static_cast<void>(attributes->controlMode() + attributes->quality());
    static_cast<void>(attributes->targetAddress().size() + attributes->windowFrame().size());
  }
  return 0;
}
