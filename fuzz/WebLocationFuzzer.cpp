// Web location files: any bytes give a location with a URL, or nil, never an abort.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "CorvixNativeUI/Import/Web/VXWebLocationFile.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto url = ns::URL::fileURLWithPath("/fuzz/a.webloc");
  const auto location = VXWebLocationFile::withFileURL(url, std::string_view(reinterpret_cast<const char*>(data), size));
  if (!location) return 0;
  FUZZ_CHECK(location->url() && !location->url()->absoluteString().empty());
  FUZZ_CHECK(location->dictionary().contains("URL"));
  return 0;
}
