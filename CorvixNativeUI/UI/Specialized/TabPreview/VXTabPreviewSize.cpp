/*
 * Checks integers into preview sizes and maps sizes to widths.
 */
#include "CorvixNativeUI/UI/Specialized/TabPreview/VXTabPreviewSize.h"

std::optional<VXTabPreviewSize> VXTabPreviewSizeFromInteger(std::int64_t value) {
  if (value < 0 || value > 2) return std::nullopt;
  return VXTabPreviewSize(value);
}

double VXTabPreviewSizeWidth(VXTabPreviewSize size) {
  switch (size) {
    case VXTabPreviewSize::small: return 190.0;
    case VXTabPreviewSize::medium: return 310.0;
    case VXTabPreviewSize::large: return 480.0;
  }
  // An enum cast from an unlisted integer matches no case and lands here.
  return 310.0;
}
