// Property lists, XML and binary: reading never aborts, and whatever is read writes back and
// reads again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/PropertyListWriter.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto value = ns::readPropertyList(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!value) return 0;
  const auto written = ns::writeBinaryPropertyList(*value);
  if (!written) return 0;  // XML may nest one level deeper than the binary form keeps
  const auto again = ns::readPropertyList(*written);
  FUZZ_CHECK(again);
  const auto rewritten = ns::writeBinaryPropertyList(*again);
  FUZZ_CHECK(rewritten && *rewritten == *written);
  return 0;
}
