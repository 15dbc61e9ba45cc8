// libjpeg's header needs FILE declared first.
#include <cstdio>

#include <jpeglib.h>

#include <csetjmp>
#include <memory>

#include "Platform/AppKit/ImageCodecs.h"

namespace ns {
namespace {

// What libjpeg may hold at once: the largest accepted progressive image's coefficients and more.
constexpr long maximumMemory = 256L << 20;
// A progressive file can repeat scans without end; real ones have a dozen or so.
constexpr int maximumScans = 256;

struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

[[noreturn]] void failDecoding(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1); }
void dropMessage(j_common_ptr, int) {}

void countScans(j_common_ptr common) {
  auto* info = reinterpret_cast<j_decompress_ptr>(common);
  if (info->is_decompressor && info->input_scan_number > maximumScans) failDecoding(common);
}

// Lives on the heap, made before the jump point and never reassigned after it, so the long jump of
// an error finds it as it was and its destructor frees what libjpeg allocated.
struct Decompressor {
  jpeg_decompress_struct info{};
  ErrorManager errors{};
  jpeg_progress_mgr progress{};
  RGBAImageData image;
  ~Decompressor() { jpeg_destroy_decompress(&info); }
};

}  // namespace

std::optional<RGBAImageData> decodeJPEG(const Data& data) {
  if (data.size() < 3) return std::nullopt;
  const auto decompressor = std::make_unique<Decompressor>();
  jpeg_decompress_struct& info = decompressor->info;
  RGBAImageData& image = decompressor->image;
  info.err = jpeg_std_error(&decompressor->errors.base);
  decompressor->errors.base.error_exit = failDecoding;
  decompressor->errors.base.emit_message = dropMessage;
  if (setjmp(decompressor->errors.jump)) return std::nullopt;
  jpeg_create_decompress(&info);
  info.mem->max_memory_to_use = maximumMemory;
  decompressor->progress.progress_monitor = countScans;
  info.progress = &decompressor->progress;
  jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return std::nullopt;
  if (!fitsPixelBudget(info.image_width, info.image_height)) return std::nullopt;
  info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&info);
  if (info.output_width != info.image_width || info.output_height != info.image_height || info.output_components != 4)
    return std::nullopt;
  image.width = info.output_width;
  image.height = info.output_height;
  image.pixels.assign(std::size_t{image.width} * image.height * 4, 0);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = image.pixels.data() + std::size_t{info.output_scanline} * image.width * 4;
    if (jpeg_read_scanlines(&info, &row, 1) != 1) return std::nullopt;
  }
  jpeg_finish_decompress(&info);
  return std::move(image);
}

}  // namespace ns
