/*
 * Names an image's encoding from its leading bytes, comparing lengths first so that short or empty
 * data matches no signature.
 */
#include <cstring>

#include "Platform/AppKit/ImageCodecs.h"

namespace ns {

std::optional<ImageFormat> imageFormatOf(const Data& data) {
  const auto startsWith = [&](std::string_view signature) {
    return data.size() >= signature.size() && std::memcmp(data.data(), signature.data(), signature.size()) == 0;
  };
  if (startsWith("\x89PNG\r\n\x1a\n")) return ImageFormat::png;
  if (startsWith("\xff\xd8\xff")) return ImageFormat::jpeg;
  if (startsWith("GIF87a") || startsWith("GIF89a")) return ImageFormat::gif;
  if (looksLikeTIFF(data)) return ImageFormat::tiff;
  // Two letters are a weak test, so text beginning with BM also lands here and the decoder must
  // refuse it.
  if (startsWith("BM")) return ImageFormat::bmp;
  if (startsWith("8BPS")) return ImageFormat::psd;
  if (startsWith("%PDF-")) return ImageFormat::pdf;
  return std::nullopt;
}

}  // namespace ns
