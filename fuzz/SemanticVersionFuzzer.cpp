// Semantic versions: parsing never aborts, and the text of a parsed version parses again to the
// same text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "CorvixNativeUI/Core/Values/VXSemanticVersion.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto version = VXSemanticVersion::make(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!version) return 0;
  const auto again = VXSemanticVersion::make(version->string());
  FUZZ_CHECK(again && again->string() == version->string());
  FUZZ_CHECK(!(*version < *again) && !(*again < *version));
  return 0;
}
