/*
 * Draws three small system images in code, as filled rectangles on new bitmaps, so no image files
 * are needed. Later rectangles overwrite earlier ones, which makes the order of the calls part of
 * each picture.
 */
#include "Platform/AppKit/SystemImages.h"

namespace ns {
namespace {

constexpr std::int64_t side = 32;
constexpr RGBAPixel body{109, 179, 242, 255};
constexpr RGBAPixel tab{84, 154, 222, 255};
constexpr RGBAPixel edge{70, 140, 210, 255};

// Right and bottom are exclusive: 2 to 14 fills columns 2 up to 13. Nothing is clipped here, so
// callers keep to the bitmap's size.
void fill(BitmapImageRep& bitmap, std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
          RGBAPixel colour) {
  for (std::int64_t y = top; y < bottom; ++y)
    for (std::int64_t x = left; x < right; ++x) bitmap.setPixel(x, y, colour);
}

}  // namespace

objc::Ref<BitmapImageRep> drawFolderImage() {
  auto folder = BitmapImageRep::make(side, side);
  fill(*folder, 2, 5, 14, 9, tab);
  // The body covers the tab's lowest row, 8, and the edges then overwrite the body's first and
  // last rows, 8 and 27.
  fill(*folder, 2, 8, 30, 28, body);
  fill(*folder, 2, 8, 30, 9, edge);
  fill(*folder, 2, 27, 30, 28, edge);
  return folder;
}

objc::Ref<BitmapImageRep> drawListViewTemplate() {
  constexpr RGBAPixel ink{0, 0, 0, 255};
  auto list = BitmapImageRep::make(18, 14);
  for (const std::int64_t top : {1, 6, 11}) {
    fill(*list, 1, top, 3, top + 2, ink);
    fill(*list, 5, top, 17, top + 2, ink);
  }
  return list;
}

objc::Ref<BitmapImageRep> drawShareImage() {
  constexpr RGBAPixel ink{0, 0, 0, 255};
  auto share = BitmapImageRep::make(16, 16);
  // The box, open at the top around the arrow's shaft.
  fill(*share, 3, 6, 6, 7, ink);
  fill(*share, 10, 6, 13, 7, ink);
  fill(*share, 3, 6, 4, 15, ink);
  fill(*share, 12, 6, 13, 15, ink);
  fill(*share, 3, 14, 13, 15, ink);
  // The arrow: shaft and head.
  fill(*share, 7, 2, 9, 11, ink);
  // Each row of the head is one pixel wider on both sides: columns 6 to 9 at y 3, 5 to 10 at y 4,
  // 4 to 11 at y 5.
  for (std::int64_t row = 0; row < 3; ++row) fill(*share, 6 - row, 3 + row, 10 + row, 4 + row, ink);
  return share;
}

}  // namespace ns
