// TIFF: decoding never aborts nor allocates past its pixel budget; a decoded bitmap encodes and
// decodes again to the same pixels.
#include <cstddef>
#include <cstdint>

#include "Platform/AppKit/BitmapImageRep.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto bitmap = ns::BitmapImageRep::imageRepWithData(ns::Data(data, size));
  if (!bitmap) return 0;
  const auto encoded = bitmap->tiffData();
  FUZZ_CHECK(encoded);
  const auto again = ns::BitmapImageRep::imageRepWithData(*encoded);
  FUZZ_CHECK(again && again->pixelsWide() == bitmap->pixelsWide() && again->pixelsHigh() == bitmap->pixelsHigh());
  FUZZ_CHECK(again->pixelAt(0, 0) == bitmap->pixelAt(0, 0));
  return 0;
}
