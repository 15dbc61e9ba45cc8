// Base64: decoding never aborts; what decodes strictly encodes back to text that decodes to the
// same bytes, and lenient decoding accepts whatever strict decoding does.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Platform/Foundation/Base64.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto lenient = ns::base64Decode(text, true);
  const auto strict = ns::base64Decode(text, false);
  if (!strict) return 0;
  FUZZ_CHECK(lenient && *lenient == *strict);
  const auto again = ns::base64Decode(ns::base64Encode(*strict), false);
  FUZZ_CHECK(again && *again == *strict);
  return 0;
}
