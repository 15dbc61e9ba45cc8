// The assemblies package: parsing never reads past the bytes, names never leave the package, and
// the format is canonical: what parses encodes back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <span>
#include <string>

#include "Embed/MonobjcBridge/MonobjcPackage.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const unsigned char> bytes(data, size);
  const auto entries = monobjc::parsePackage(bytes);
  if (!entries) return 0;
  for (const auto& entry : *entries)
    FUZZ_CHECK(entry.name != "." && entry.name != ".." && entry.name.find('/') == std::string::npos);
  const auto encoded = monobjc::encodePackage(*entries);
  FUZZ_CHECK(encoded && std::equal(encoded->begin(), encoded->end(), bytes.begin(), bytes.end()));
  return 0;
}
