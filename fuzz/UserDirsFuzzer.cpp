// user-dirs.dirs entries: never abort; an entry found is an absolute path without a NUL and
// without trailing slashes (the root aside).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Platform/Foundation/FileManager.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const char* key : {"DOCUMENTS", "DESKTOP", "DOWNLOAD", "PICTURES"}) {
    const auto entry = ns::userDirectoryEntry(text, key, "/home/someone");
    if (!entry) continue;
    FUZZ_CHECK(entry->starts_with('/'));
    FUZZ_CHECK(entry->find('\0') == std::string::npos);
    FUZZ_CHECK(*entry == "/" || !entry->ends_with('/'));
  }
  return 0;
}
