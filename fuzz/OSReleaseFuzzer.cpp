// The system's version text from an os-release file: never aborts, holds no control character, and
// ends with the kernel release given.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Platform/Foundation/ProcessInfo.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string version = ns::operatingSystemVersionText(text, "6.1.0");
  for (const char c : version) FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20);
  FUZZ_CHECK(version.ends_with("kernel 6.1.0"));
  return 0;
}
