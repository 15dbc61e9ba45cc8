// KeePass authentication records: decoding never aborts and fails only with a decoder's codes; a
// record that decodes encodes and decodes to the same four values.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "CorvixNativeUI/UI/Specialized/KeePassAuthentication/VXKeePassAuthenticationInfo.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto info = VXKeePassAuthenticationInfo::fromJSONText(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!info) {
    const auto code = info.error()->code();
    FUZZ_CHECK(code == 3840 || code == 4864 || code == 4865);
    return 0;
  }
  const nlohmann::ordered_json record = **info;
  const auto again = VXKeePassAuthenticationInfo::fromJSON(record);
  FUZZ_CHECK(again);
  FUZZ_CHECK((*again)->masterPasswordEnabled() == (*info)->masterPasswordEnabled());
  FUZZ_CHECK((*again)->keyFileEnabled() == (*info)->keyFileEnabled());
  FUZZ_CHECK((*again)->masterPassword() == (*info)->masterPassword());
  FUZZ_CHECK((*again)->keyFile() == (*info)->keyFile());
  return 0;
}
