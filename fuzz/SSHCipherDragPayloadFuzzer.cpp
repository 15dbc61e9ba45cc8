// The SSH algorithm list's drag payload: reading never aborts, and what it reads writes back to a
// text that reads the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "CorvixNativeUI/UI/Specialized/SSHCipherConfig/VXSSHCipherDragPayload.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto payload = VXSSHCipherDragPayload::parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!payload) return 0;
  const auto again = VXSSHCipherDragPayload::parse(payload->text());
  FUZZ_CHECK(again && again->categoryIndex == payload->categoryIndex && again->cipherIndex == payload->cipherIndex);
  return 0;
}
