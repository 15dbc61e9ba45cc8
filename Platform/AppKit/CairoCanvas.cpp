/*
 * Draws bitmaps, shapes and text with Cairo onto an image surface it owns, and hands the pixels
 * back as a bitmap. Callers work in points with y upwards; make sets the transform that turns
 * these into pixel rows counted from the top. Bitmaps hold straight RGBA while Cairo wants
 * premultiplied words, so pixels are converted on the way in and again on the way out. Clips and
 * transforms stay in force until a saved state is restored, so callers wrap them in
 * withSavedState. Drawing goes through the current context, which drawGroup may swap for that of a
 * temporary layer.
 */
#include "Platform/AppKit/CairoCanvas.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Platform/AppKit/Color.h"
#include "Platform/AppKit/TextLayout.h"

namespace ns {
namespace {

// Clamps before rounding, so the result always fits a byte: -3 gives 0, 254.5 gives 255 and 300
// gives 255.
std::uint8_t clampedByte(double value) { return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 255.0))); }

// One ARGB32 word from straight RGBA: premultiplied, alpha in the top byte, in native order.
std::uint32_t premultiplied(const std::uint8_t* rgba) {
  const unsigned alpha = rgba[3];
  // Adding 127 rounds to the nearest value. A sample of 200 at alpha 128 gives (25600 + 127) / 255
  // = 100.
  const auto scale = [alpha](std::uint8_t sample) -> std::uint32_t { return (sample * alpha + 127) / 255; };
  return (std::uint32_t{alpha} << 24) | (scale(rgba[0]) << 16) | (scale(rgba[1]) << 8) | scale(rgba[2]);
}

// Undoes premultiplied, though rounding can cost a step: 100 at alpha 128 comes back as 199, not
// 200.
void straight(std::uint32_t word, std::uint8_t* rgba) {
  const std::uint8_t alpha = word >> 24;
  const auto unscale = [alpha](std::uint32_t sample) -> std::uint8_t {
    // Alpha 0 would divide by zero, and its colour is lost anyway, so it reads as black. The clamp
    // catches a sample greater than its alpha: 130 at alpha 128 would be 259.
    return alpha == 0 ? 0 : clampedByte((sample & 0xff) * 255.0 / alpha);
  };
  rgba[0] = unscale(word >> 16);
  rgba[1] = unscale(word >> 8);
  rgba[2] = unscale(word);
  rgba[3] = alpha;
}

// A surface holding the bitmap's pixels; the caller destroys it.
cairo_surface_t* surfaceOf(const BitmapImageRep& bitmap) {
  const auto width = static_cast<int>(bitmap.pixelsWide()), height = static_cast<int>(bitmap.pixelsHigh());
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  // Cairo returns an error surface here, not null, so the caller may destroy it like any other.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return surface;
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const std::uint8_t* pixels = bitmap.bitmapData();
  for (int y = 0; y < height; ++y) {
    // Rows are found by Cairo's stride, which is its own choice; the bitmap's rows are taken as
    // packed, four bytes to a pixel.
    auto* row = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t{y} * stride);
    for (int x = 0; x < width; ++x) row[x] = premultiplied(pixels + (std::size_t(y) * width + x) * 4);
  }
  // Cairo has to be told that its memory was written directly, or it may go on using older
  // contents.
  cairo_surface_mark_dirty(surface);
  return surface;
}

// Everything but copy is laid over what is there; drawGroup handles plusDarker before it asks for
// an operator.
cairo_operator_t cairoOperator(CompositingOperation operation) {
  return operation == CompositingOperation::copy ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER;
}

}  // namespace

std::unique_ptr<CairoCanvas> CairoCanvas::make(std::int64_t pixelsWide, std::int64_t pixelsHigh, Size points) {
  // Dividing the limit avoids overflow in the product, and the checks before it rule out a zero
  // divisor. With a limit of 100 and a height of 30 the quotient is 3: a width of 3 passes, 4 does
  // not.
  if (pixelsWide < 1 || pixelsHigh < 1 || pixelsWide > BitmapImageRep::maximumPixels / pixelsHigh) return nullptr;
  // Written as a negated comparison so that NaN is refused too. Infinity needs its own test.
  if (!(points.width > 0) || !(points.height > 0) || !std::isfinite(points.width) || !std::isfinite(points.height))
    return nullptr;
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(pixelsWide), static_cast<int>(pixelsHigh));
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  cairo_t* cairo = cairo_create(surface);
  // Points with y upwards, onto pixel rows that count from the top.
  cairo_translate(cairo, 0, static_cast<double>(pixelsHigh));
  // For 200 by 100 pixels showing 100 by 50 points the scale is 2 and -2: the point (10, 10) lands
  // at x 20, y 100 - 20 = 80, and the top edge, y 50, on row 0.
  cairo_scale(cairo, static_cast<double>(pixelsWide) / points.width, -static_cast<double>(pixelsHigh) / points.height);
  return std::unique_ptr<CairoCanvas>(new CairoCanvas(surface, cairo, pixelsWide, pixelsHigh, points));
}

// Takes over the caller's references to both objects; the destructor releases them.
CairoCanvas::CairoCanvas(cairo_surface_t* surface, cairo_t* cairo, std::int64_t width, std::int64_t height, Size points)
    : surface_(surface), cairo_(cairo), width_(width), height_(height), points_(points) {}

CairoCanvas::~CairoCanvas() {
  cairo_destroy(cairo_);
  cairo_surface_destroy(surface_);
}

void CairoCanvas::drawBitmap(const BitmapImageRep& bitmap, Rect destination, CompositingOperation operation,
                             double fraction) {
  if (destination.isEmpty()) return;
  cairo_surface_t* source = surfaceOf(bitmap);
  const Rect rect = destination.standardized();
  // Clipped outside the group, so that copying replaces the rectangle only.
  cairo_save(cairo_);
  cairo_rectangle(cairo_, rect.minX(), rect.minY(), rect.width(), rect.height());
  cairo_clip(cairo_);
  drawGroup(operation, fraction, [&] {
    cairo_save(cairo_);
    // Clipped again because the group may be drawn by a fresh layer's context, which lacks the
    // clip above. Without it the padded source would spread the bitmap's edge pixels over the
    // whole layer.
    cairo_rectangle(cairo_, rect.minX(), rect.minY(), rect.width(), rect.height());
    cairo_clip(cairo_);
    // The bitmap's top row at the rectangle's top edge.
    cairo_translate(cairo_, rect.minX(), rect.maxY());
    cairo_scale(cairo_, rect.width() / static_cast<double>(bitmap.pixelsWide()),
                -rect.height() / static_cast<double>(bitmap.pixelsHigh()));
    // Cairo ties a source to the transform in force when it is set, so the translation and scale
    // must come first.
    cairo_set_source_surface(cairo_, source, 0, 0);
    // Filter and extend belong to the source pattern just made and have to be set after it.
    // Padding keeps the rectangle's edges from fading into transparency when the bitmap is scaled.
    cairo_pattern_set_filter(cairo_get_source(cairo_), CAIRO_FILTER_BEST);
    cairo_pattern_set_extend(cairo_get_source(cairo_), CAIRO_EXTEND_PAD);
    cairo_paint(cairo_);
    cairo_restore(cairo_);
  });
  cairo_restore(cairo_);
  cairo_surface_destroy(source);
}

// Covers the whole canvas, with bitmap and mask each stretched to fit. Black in the mask lets the
// bitmap through and white hides it; the mask's own alpha is not read. If a surface cannot be
// made, nothing is drawn.
void CairoCanvas::drawBitmapMasked(const BitmapImageRep& bitmap, const BitmapImageRep& mask) {
  // The mask's grey turned into the coverage it grants, 1 - S, as an alpha-only surface.
  const auto maskWidth = static_cast<int>(mask.pixelsWide()), maskHeight = static_cast<int>(mask.pixelsHigh());
  cairo_surface_t* coverage = cairo_image_surface_create(CAIRO_FORMAT_A8, maskWidth, maskHeight);
  if (cairo_surface_status(coverage) == CAIRO_STATUS_SUCCESS) {
    unsigned char* data = cairo_image_surface_get_data(coverage);
    const int stride = cairo_image_surface_get_stride(coverage);
    const std::uint8_t* pixels = mask.bitmapData();
    for (int y = 0; y < maskHeight; ++y)
      for (int x = 0; x < maskWidth; ++x) {
        const std::uint8_t* p = pixels + (std::size_t(y) * maskWidth + x) * 4;
        // The weights add up to 1, so white gives 255 and coverage 0. Pure red gives 76.245, hence
        // 178.755, stored as 179.
        const double grey = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
        data[std::ptrdiff_t{y} * stride + x] = clampedByte(255 - grey);
      }
    cairo_surface_mark_dirty(coverage);
    // The bitmap is first scaled to the canvas's pixels, so the masking step can use it one to one
    // and scale only the mask.
    const auto layer = make(width_, height_, points_);
    if (layer) {
      layer->drawBitmap(bitmap, {0, 0, points_.width, points_.height}, CompositingOperation::copy, 1);
      cairo_save(cairo_);
      // Both surfaces already have their top row first, so the points transform, which would flip
      // them, is set aside. The clip still applies.
      cairo_identity_matrix(cairo_);
      cairo_set_source_surface(cairo_, layer->surface_, 0, 0);
      // Comes after the source is set, so only the mask is stretched: one 50 pixels wide on a
      // canvas of 200 is scaled by 4.
      cairo_scale(cairo_, static_cast<double>(width_) / maskWidth, static_cast<double>(height_) / maskHeight);
      cairo_pattern_t* maskPattern = cairo_pattern_create_for_surface(coverage);
      cairo_pattern_set_filter(maskPattern, CAIRO_FILTER_BEST);
      cairo_pattern_set_extend(maskPattern, CAIRO_EXTEND_PAD);
      cairo_mask(cairo_, maskPattern);
      cairo_pattern_destroy(maskPattern);
      cairo_restore(cairo_);
    }
  }
  cairo_surface_destroy(coverage);
}

void CairoCanvas::fill(Rect rect, const Color& color, CompositingOperation operation) {
  const auto srgb = color.resolved()->usingColorSpace(ColorSpace::sRGB());
  if (!srgb || rect.isEmpty()) return;
  const Rect r = rect.standardized();
  cairo_save(cairo_);
  cairo_rectangle(cairo_, r.minX(), r.minY(), r.width(), r.height());
  // For a copy the path serves as both clip and fill. A plain cairo_clip would use it up and leave
  // nothing to fill.
  if (operation == CompositingOperation::copy) cairo_clip_preserve(cairo_);
  cairo_set_operator(cairo_, cairoOperator(operation));
  cairo_set_source_rgba(cairo_, srgb->redComponent(), srgb->greenComponent(), srgb->blueComponent(),
                        srgb->alphaComponent());
  cairo_fill(cairo_);
  cairo_restore(cairo_);
}

void CairoCanvas::stroke(Rect rect, const Color& color) {
  const auto srgb = color.resolved()->usingColorSpace(ColorSpace::sRGB());
  if (!srgb) return;
  const Rect r = rect.standardized();
  cairo_save(cairo_);
  cairo_new_path(cairo_);
  // A rectangle without width or height is drawn as a line between its corners, which is why
  // emptiness is not refused here as it is in fill.
  if (r.width() == 0 || r.height() == 0) {
    cairo_move_to(cairo_, r.minX(), r.minY());
    cairo_line_to(cairo_, r.maxX(), r.maxY());
  } else {
    // Inside the rectangle, as the platform frames one.
    cairo_rectangle(cairo_, r.minX() + 0.5, r.minY() + 0.5, r.width() - 1, r.height() - 1);
  }
  // Together with the half-point inset this keeps the ink inside: for a 10 by 10 rectangle at 0
  // the line runs along 0.5 and 9.5, covering 0 to 1 and 9 to 10.
  cairo_set_line_width(cairo_, 1);
  cairo_set_source_rgba(cairo_, srgb->redComponent(), srgb->greenComponent(), srgb->blueComponent(),
                        srgb->alphaComponent());
  cairo_stroke(cairo_);
  cairo_restore(cairo_);
}

void CairoCanvas::drawText(std::string_view text, const objc::Ref<Font>& font, const Color& color, Rect rect,
                           std::optional<double> wrapWidth) {
  const auto srgb = color.resolved()->usingColorSpace(ColorSpace::sRGB());
  if (!srgb || text.empty()) return;
  const Rect r = rect.standardized();
  cairo_save(cairo_);
  // Pango lays lines out downwards from the top-left corner.
  cairo_translate(cairo_, r.minX(), r.maxY());
  // Cancels the canvas's own flip, without which the glyphs would stand on their heads.
  cairo_scale(cairo_, 1, -1);
  cairo_set_source_rgba(cairo_, srgb->redComponent(), srgb->greenComponent(), srgb->blueComponent(),
                        srgb->alphaComponent());
  // One run with an open-ended range gives the whole text a single font, the default one when none
  // is passed.
  TextLayout::draw(cairo_, text, {{{0, std::string_view::npos}, font ? font : TextLayout::defaultFont()}}, wrapWidth);
  cairo_restore(cairo_);
}

// Replaces the current path. Parts without area are left out, and any other part that is not a
// rectangle becomes the ellipse filling its rectangle.
void CairoCanvas::addPath(const std::vector<PathPart>& parts) {
  cairo_new_path(cairo_);
  for (const auto& part : parts) {
    const Rect r = part.rect.standardized();
    if (r.isEmpty()) continue;
    if (part.kind == PathPart::Kind::rect) {
      cairo_rectangle(cairo_, r.minX(), r.minY(), r.width(), r.height());
      continue;
    }
    cairo_save(cairo_);
    cairo_translate(cairo_, r.midX(), r.midY());
    // The unit circle is stretched to the half sizes, 20 and 10 for a part of 40 by 20. Restoring
    // brings back the transform but keeps the path, so a later stroke has an even width all round.
    cairo_scale(cairo_, r.width() / 2, r.height() / 2);
    // Without a new sub-path, the arc would be joined by a line to the part before it.
    cairo_new_sub_path(cairo_);
    cairo_arc(cairo_, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cairo_);
    cairo_restore(cairo_);
  }
}

// Returns false and leaves the source alone when the colour has no sRGB form; callers then skip
// the drawing. They save the state first, so the colour does not outlast them.
bool CairoCanvas::setSource(const Color& color) {
  const auto srgb = color.resolved()->usingColorSpace(ColorSpace::sRGB());
  if (!srgb) return false;
  cairo_set_source_rgba(cairo_, srgb->redComponent(), srgb->greenComponent(), srgb->blueComponent(),
                        srgb->alphaComponent());
  return true;
}

void CairoCanvas::fillPath(const std::vector<PathPart>& parts, bool evenOdd, const Color& color) {
  cairo_save(cairo_);
  if (setSource(color)) {
    addPath(parts);
    // Matters where parts overlap: of two nested rectangles, even-odd leaves the inner one open,
    // while winding fills both, as they run the same way round.
    cairo_set_fill_rule(cairo_, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_fill(cairo_);
  }
  cairo_restore(cairo_);
}

// The line is centred on the outline, unlike in stroke: a width of 4 reaches 2 points outside the
// shape.
void CairoCanvas::strokePath(const std::vector<PathPart>& parts, double lineWidth, const Color& color) {
  if (!(lineWidth > 0) || !std::isfinite(lineWidth)) return;
  cairo_save(cairo_);
  if (setSource(color)) {
    addPath(parts);
    cairo_set_line_width(cairo_, lineWidth);
    cairo_stroke(cairo_);
  }
  cairo_restore(cairo_);
}

// Can only narrow the clip already in force, and lasts until the caller's saved state is restored.
// An empty rectangle shuts out all further drawing.
void CairoCanvas::clipToRect(Rect rect) {
  const Rect r = rect.standardized();
  cairo_new_path(cairo_);
  cairo_rectangle(cairo_, r.minX(), r.minY(), r.width(), r.height());
  cairo_clip(cairo_);
}

// Mirrors later drawing about the rectangle's middle: with y 10 and height 20, y becomes 40 - y,
// so 10 and 30 change places.
void CairoCanvas::flipVertically(Rect rect) {
  cairo_translate(cairo_, 0, 2 * rect.origin.y + rect.size.height);
  cairo_scale(cairo_, 1, -1);
}

void CairoCanvas::mapRect(Rect source, Rect destination) {
  const Rect from = source.standardized(), to = destination.standardized();
  // A source without area would mean dividing by zero, so the transform stays as it was.
  if (!(from.width() > 0) || !(from.height() > 0)) return;
  // Cairo applies the last call to a point first: move the source's corner to zero, scale, then
  // move to the destination. From (10, 10, 20, 20) to (0, 0, 40, 40), x 30 becomes 20, then 40.
  cairo_translate(cairo_, to.minX(), to.minY());
  cairo_scale(cairo_, to.width() / from.width(), to.height() / from.height());
  cairo_translate(cairo_, -from.minX(), -from.minY());
}

// Adds to the current path without clearing it, because fillBorder puts two outlines into one
// path. Callers start the new path themselves.
void CairoCanvas::addRoundedRect(Rect rect, double radius) {
  const Rect r = rect.standardized();
  if (!(radius > 0)) {
    cairo_rectangle(cairo_, r.minX(), r.minY(), r.width(), r.height());
    return;
  }
  // Limited on each axis separately, so opposite corners never overlap: radius 10 on 40 by 12
  // gives 10 across and 6 up.
  const double rx = std::min(radius, r.width() / 2), ry = std::min(radius, r.height() / 2);
  cairo_new_sub_path(cairo_);
  // An ellipse quarter at each corner: a circle path in a space scaled to the radii.
  const auto corner = [&](double cx, double cy, double from, double to) {
    cairo_save(cairo_);
    cairo_translate(cairo_, cx, cy);
    cairo_scale(cairo_, rx, ry);
    cairo_arc(cairo_, 0, 0, 1, from, to);
    cairo_restore(cairo_);
  };
  // The order matters: Cairo joins each arc to the end of the one before with a straight line,
  // which makes the sides, and closing the path adds the last.
  corner(r.maxX() - rx, r.minY() + ry, -M_PI / 2, 0);
  corner(r.maxX() - rx, r.maxY() - ry, 0, M_PI / 2);
  corner(r.minX() + rx, r.maxY() - ry, M_PI / 2, M_PI);
  corner(r.minX() + rx, r.minY() + ry, M_PI, 3 * M_PI / 2);
  cairo_close_path(cairo_);
}

void CairoCanvas::clipToRoundedRect(Rect rect, double radius) {
  const Rect r = rect.standardized();
  if (!(radius > 0) || r.isEmpty()) {
    clipToRect(r);
    return;
  }
  cairo_new_path(cairo_);
  addRoundedRect(r, radius);
  cairo_set_fill_rule(cairo_, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_clip(cairo_);
}

// Fills the band between an outer and an inner outline. For 100 by 40 with radius 10 and width 4
// the inner outline is 92 by 32 with radius 6; a width of 12 leaves radius 0, so its corners are
// square.
void CairoCanvas::fillBorder(Rect rect, double radius, double width, const Color& color) {
  const Rect r = rect.standardized();
  if (!(width > 0) || !std::isfinite(width) || r.isEmpty()) return;
  cairo_save(cairo_);
  if (setSource(color)) {
    cairo_new_path(cairo_);
    addRoundedRect(r, radius);
    // The inner edge follows the outer one at the border's distance; a border as wide as half the
    // shape covers all of it.
    if (const Rect inner = r.insetBy(width, width); !inner.isEmpty())
      addRoundedRect(inner, std::max(std::min(radius, std::min(r.width(), r.height()) / 2) - width, 0.0));
    // Both outlines run the same way round, so the winding rule would fill the middle as well.
    cairo_set_fill_rule(cairo_, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cairo_);
  }
  cairo_restore(cairo_);
}

// Draws everything into one group before laying it down, so the opacity applies to the finished
// picture and overlapping parts do not show through one another.
void CairoCanvas::drawGroup(CompositingOperation operation, double fraction, const std::function<void()>& drawing) {
  // NaN would pass through the clamp unchanged, so it is turned into 0 first.
  const double opacity = std::clamp(std::isnan(fraction) ? 0.0 : fraction, 0.0, 1.0);
  if (operation == CompositingOperation::plusDarker) {
    // Cairo has no plus-darker: the group is drawn apart and laid down by the bitmaps' own rule.
    const auto layer = make(width_, height_, points_);
    if (!layer) return;
    // The drawing uses this canvas's members, so swapping the contexts sends its output to the
    // layer. They must be swapped back before the layer is destroyed, as each canvas destroys the
    // context it holds.
    std::swap(cairo_, layer->cairo_);
    drawing();
    std::swap(cairo_, layer->cairo_);
    // Reads the two surfaces, which were not swapped, so base holds what was here before the
    // group.
    const auto base = bitmap(), drawn = layer->bitmap();
    base->composite(*drawn, 0, 0, operation, opacity);
    cairo_surface_t* result = surfaceOf(*base);
    cairo_save(cairo_);
    cairo_identity_matrix(cairo_);
    // The result already contains the old pixels, so it replaces them; laying it over would blend
    // them in twice.
    cairo_set_operator(cairo_, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cairo_, result, 0, 0);
    cairo_paint(cairo_);
    cairo_restore(cairo_);
    cairo_surface_destroy(result);
    return;
  }
  cairo_save(cairo_);
  cairo_push_group(cairo_);
  drawing();
  cairo_pop_group_to_source(cairo_);
  // Set only after the group is popped, so it governs how the whole group is laid down. With copy,
  // the group's transparent parts clear what lies inside the clip.
  cairo_set_operator(cairo_, cairoOperator(operation));
  cairo_paint_with_alpha(cairo_, opacity);
  cairo_restore(cairo_);
}

void CairoCanvas::withSavedState(const std::function<void()>& drawing) {
  cairo_save(cairo_);
  drawing();
  cairo_restore(cairo_);
}

// Gives the drawing a space with its origin at the top left and y downwards. Content of 100 by 50
// in a rectangle of 200 by 100 is scaled by 2, and anything beyond the rectangle is clipped.
void CairoCanvas::drawScaled(Rect destination, Size content, const std::function<void(cairo_t*)>& drawing) {
  const Rect rect = destination.standardized();
  if (rect.isEmpty() || !(content.width > 0) || !(content.height > 0)) return;
  cairo_save(cairo_);
  cairo_rectangle(cairo_, rect.minX(), rect.minY(), rect.width(), rect.height());
  cairo_clip(cairo_);
  cairo_translate(cairo_, rect.minX(), rect.maxY());
  cairo_scale(cairo_, rect.width() / content.width, -rect.height() / content.height);
  drawing(cairo_);
  cairo_restore(cairo_);
}

objc::Ref<BitmapImageRep> CairoCanvas::bitmap() const {
  auto result = BitmapImageRep::make(width_, height_);
  if (!result) return nullptr;
  storeInto(*result);
  // Sets the size in points, which differs from the pixel count whenever the canvas is scaled.
  result->setSize(points_);
  return result;
}

void CairoCanvas::storeInto(BitmapImageRep& bitmap) const {
  // A bitmap of another size is left untouched; the loops below write exactly this canvas's number
  // of pixels.
  if (bitmap.pixelsWide() != width_ || bitmap.pixelsHigh() != height_) return;
  // Cairo may still hold drawing back, so it has to finish before its memory is read.
  cairo_surface_flush(surface_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  std::uint8_t* pixels = bitmap.bitmapData();
  for (std::int64_t y = 0; y < height_; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    for (std::int64_t x = 0; x < width_; ++x) straight(row[x], pixels + (y * width_ + x) * 4);
  }
}

}  // namespace ns
