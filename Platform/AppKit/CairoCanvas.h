#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "Platform/AppKit/BitmapImageRep.h"
#include "Platform/AppKit/CompositingOperation.h"
#include "Platform/AppKit/Geometry.h"
#include "Platform/AppKit/GraphicsContext.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace ns {

class Color;
class Font;

// Pixels drawn with cairo, in points with the origin at the bottom left, scaled to the pixels.
// Cairo keeps premultiplied, native-endian ARGB32 while bitmaps hold straight RGBA: pixels
// convert when a bitmap is drawn in and when the canvas is read back, nowhere else.
class CairoCanvas {
 public:
  // A transparent canvas of that many pixels showing the size in points; nothing outside the
  // bitmaps' pixel budget or for a size without area.
  static std::unique_ptr<CairoCanvas> make(std::int64_t pixelsWide, std::int64_t pixelsHigh, Size points);
  ~CairoCanvas();
  CairoCanvas(const CairoCanvas&) = delete;
  CairoCanvas& operator=(const CairoCanvas&) = delete;

  // The bitmap's pixels scaled into the rectangle with the best filter, with the operation, the
  // bitmap's alpha scaled by the fraction.
  void drawBitmap(const BitmapImageRep& bitmap, Rect destination, CompositingOperation operation, double fraction);
  // The bitmap stretched over the canvas through the mask, also stretched, read as grey: a sample S
  // lets 1 - S of the bitmap through, so black paints and white hides.
  void drawBitmapMasked(const BitmapImageRep& bitmap, const BitmapImageRep& mask);
  // Fills the rectangle (within the clip) with the colour, in sRGB.
  void fill(Rect rect, const Color& color, CompositingOperation operation);
  // A one-point outline of the rectangle in the colour; without height or width, a line.
  void stroke(Rect rect, const Color& color);
  // The text in the font (the default one for nothing) and colour, its first line's top-left at the
  // rectangle's top-left corner, wrapped at the width when given.
  void drawText(std::string_view text, const objc::Ref<Font>& font, const Color& color, Rect rect,
                std::optional<double> wrapWidth);
  // The path's shapes filled by the rule, or stroked at the line width, in the colour (sRGB).
  void fillPath(const std::vector<PathPart>& parts, bool evenOdd, const Color& color);
  void strokePath(const std::vector<PathPart>& parts, double lineWidth, const Color& color);
  // Limits later drawing to the rectangle.
  void clipToRect(Rect rect);
  // Limits later drawing to a rounded rectangle of the radius on both axes (even-odd rule).
  void clipToRoundedRect(Rect rect, double radius);
  // A border of the width inside the rectangle, its outer edge rounded at the radius and its inner
  // edge at the radius less the width (as a layer's border), in the colour (sRGB).
  void fillBorder(Rect rect, double radius, double width, const Color& color);
  // What the drawing paints is gathered and laid down at once with the operation at the opacity.
  void drawGroup(CompositingOperation operation, double fraction, const std::function<void()>& drawing);
  // Later drawing has y growing downwards within the rectangle: its top edge becomes its origin's y.
  void flipVertically(Rect rect);
  // Later drawing given in the source rectangle lands scaled in the destination (nothing for a
  // source without area).
  void mapRect(Rect source, Rect destination);
  // Drawing inside keeps its clip and state changes to itself.
  void withSavedState(const std::function<void()>& drawing);
  // Another cairo renderer draws content of the size into the rectangle, with y growing downwards
  // from its top-left corner, clipped to it.
  void drawScaled(Rect destination, Size content, const std::function<void(cairo_t*)>& drawing);

  // The pixels as a new bitmap whose size in points is the canvas's.
  objc::Ref<BitmapImageRep> bitmap() const;
  // The pixels written over the bitmap of the same pixel size.
  void storeInto(BitmapImageRep& bitmap) const;

  std::int64_t pixelsWide() const { return width_; }
  std::int64_t pixelsHigh() const { return height_; }
  Size points() const { return points_; }

 private:
  void addPath(const std::vector<PathPart>& parts);
  // A closed rounded rectangle added to the path, its radius capped at half of each side.
  void addRoundedRect(Rect rect, double radius);
  bool setSource(const Color& color);

  CairoCanvas(cairo_surface_t* surface, cairo_t* cairo, std::int64_t width, std::int64_t height, Size points);

  cairo_surface_t* surface_;
  cairo_t* cairo_;
  std::int64_t width_;
  std::int64_t height_;
  Size points_;
};

}  // namespace ns
