// Code manifests: any bytes read as a manifest or are refused without aborting, and an accepted
// manifest has only clean, distinct relative paths in order and writes back to itself.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Platform/Security/CodeSignatureManifest.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto manifest = ns::CodeSignatureManifest::read(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!manifest) return 0;
  for (std::size_t i = 0; i < manifest->entries.size(); ++i) {
    const auto& path = manifest->entries[i].path;
    std::size_t start = 0;
    for (std::size_t at = 0; at <= path.size(); ++at)
      if (at == path.size() || path[at] == '/') {
        const auto part = std::string_view(path).substr(start, at - start);
        FUZZ_CHECK(!part.empty() && part != "." && part != "..");
        start = at + 1;
      }
    if (i > 0) FUZZ_CHECK(manifest->entries[i - 1].path < path);
  }
  const auto written = manifest->write();
  FUZZ_CHECK(written.has_value());
  const auto again = ns::CodeSignatureManifest::read(*written);
  FUZZ_CHECK(again.has_value() && *again == *manifest);
  return 0;
}
