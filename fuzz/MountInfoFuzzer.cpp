// The mount table: never aborts; no entry is longer than the text it came from.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Platform/Foundation/FileManager.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const auto& mount : ns::parseMountInfo(text)) {
    FUZZ_CHECK(!mount.mountPoint.empty());
    FUZZ_CHECK(mount.mountPoint.size() + mount.type.size() + mount.source.size() <= text.size());
  }
  return 0;
}
