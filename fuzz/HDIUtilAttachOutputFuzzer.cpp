// The disk-image tool's attach output: any bytes give a mount point or the one wrapped error,
// never an abort.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "CorvixNativeUI/Files/HDIUtil/VXHDIUtil.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto mountPoint = VXHDIUtil::mountPointInAttachOutput(ns::Data(std::vector<std::uint8_t>(data, data + size)), "fuzz");
  if (!mountPoint) {
    FUZZ_CHECK(mountPoint.error()->domain() == "fuzz" && mountPoint.error()->code() == 0);
    FUZZ_CHECK(mountPoint.error()->underlyingError() != nullptr);
  }
  return 0;
}
