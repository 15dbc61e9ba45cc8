// Hexadecimal colour texts: reading never aborts, a colour read always writes, and what it writes
// reads back to the same colour.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "CorvixNativeUI/Core/Extensions/ColorAdditions.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto color = vx_colorWithHexString(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!color) return 0;
  const auto text = vx_hexStringIncludingAlpha(**color, true);
  FUZZ_CHECK(text && text->size() == 9);
  const auto again = vx_colorWithHexString(*text);
  FUZZ_CHECK(again.has_value());
  FUZZ_CHECK(std::abs((*again)->redComponent() - (*color)->redComponent()) < 1e-9);
  FUZZ_CHECK(std::abs((*again)->alphaComponent() - (*color)->alphaComponent()) < 1e-9);
  FUZZ_CHECK(vx_hexStringIncludingAlpha(**again, true) == text);
  return 0;
}
