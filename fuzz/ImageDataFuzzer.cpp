// Image data in every format read: decoding never aborts nor allocates past the pixel budget
// (scripts/fuzz.sh runs it with a malloc limit); a decoded bitmap has the pixels it claims and
// encodes and decodes again to its size; an image, PDF pages included, draws into a small bitmap.
#include <cstddef>
#include <cstdint>

#include "Platform/AppKit/BitmapImageRep.h"
#include "Platform/AppKit/Image.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ns::Data bytes(data, size);
  if (const auto bitmap = ns::BitmapImageRep::imageRepWithData(bytes)) {
    FUZZ_CHECK(bitmap->pixelsWide() >= 1 && bitmap->pixelsHigh() >= 1);
    FUZZ_CHECK(bitmap->pixelsWide() * bitmap->pixelsHigh() <= ns::BitmapImageRep::maximumPixels);
    const auto encoded = bitmap->pngData();
    FUZZ_CHECK(encoded);
    const auto again = ns::BitmapImageRep::imageRepWithData(*encoded);
    FUZZ_CHECK(again && again->pixelsWide() == bitmap->pixelsWide() && again->pixelsHigh() == bitmap->pixelsHigh());
  }
  if (const auto image = ns::Image::makeWithData(bytes)) {
    FUZZ_CHECK(image->representations().size() == 1);
    FUZZ_CHECK(image->size().width > 0 && image->size().height > 0);
    const auto target = ns::BitmapImageRep::make(8, 8);
    FUZZ_CHECK(image->drawInBitmap(*target));
  }
  return 0;
}
