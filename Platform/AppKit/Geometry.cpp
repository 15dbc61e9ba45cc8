/*
 * Implements the rectangle arithmetic and the check that turns a runtime array into a fixed count
 * of numbers. Operations that can leave no area mostly answer with the zero rectangle, so callers
 * can compare against one value.
 */
#include "Platform/AppKit/Geometry.h"

namespace ns {

Rect Rect::insetBy(double dx, double dy) const {
  // A negative size is turned round first, so the inset moves the real edges inwards.
  const Rect s = standardized();
  const Rect r{s.origin.x + dx, s.origin.y + dy, s.size.width - 2 * dx, s.size.height - 2 * dy};
  // Only a negative size collapses: width 10 inset by 5 stays as a rectangle of width 0, while 6
  // gives -2 and so the zero rectangle.
  return r.size.width < 0 || r.size.height < 0 ? zeroRect : r;
}

Rect Rect::inset(const EdgeInsets& insets) const {
  const Rect s = standardized();
  const Rect r{s.origin.x + insets.left, s.origin.y + insets.bottom, s.size.width - insets.left - insets.right,
               s.size.height - insets.top - insets.bottom};
  return r.size.width < 0 || r.size.height < 0 ? zeroRect : r;
}

Rect Rect::unionWith(const Rect& other) const {
  // An empty rectangle must not contribute its origin, or the union would stretch towards a place
  // with no area.
  if (isEmpty()) return other.isEmpty() ? zeroRect : other.standardized();
  if (other.isEmpty()) return standardized();
  const double x0 = std::fmin(minX(), other.minX());
  const double y0 = std::fmin(minY(), other.minY());
  return {x0, y0, std::fmax(maxX(), other.maxX()) - x0, std::fmax(maxY(), other.maxY()) - y0};
}

Rect Rect::intersection(const Rect& other) const {
  const double x0 = std::fmax(minX(), other.minX());
  const double y0 = std::fmax(minY(), other.minY());
  const double x1 = std::fmin(maxX(), other.maxX());
  const double y1 = std::fmin(maxY(), other.maxY());
  // Rectangles that only touch have x1 equal to x0 and so count as apart.
  if (!(x1 > x0) || !(y1 > y0)) return zeroRect;
  return {x0, y0, x1 - x0, y1 - y0};
}

bool Rect::contains(Point p) const {
  return !isEmpty() && p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
}

bool Rect::contains(const Rect& other) const {
  return !isEmpty() && !other.isEmpty() && other.minX() >= minX() && other.maxX() <= maxX() &&
         other.minY() >= minY() && other.maxY() <= maxY();
}

Rect Rect::integral() const {
  if (isEmpty()) return zeroRect;
  const double x0 = std::floor(minX());
  const double y0 = std::floor(minY());
  // The far edge is rounded up on its own: x 0.5 with width 1 ends at 1.5, so the result runs from
  // 0 to 2. Rounding up the width alone would give 1 and fall short.
  return {x0, y0, std::ceil(maxX()) - x0, std::ceil(maxY()) - y0};
}

Rect Rect::rounded() const {
  // Edges are not considered here, so the result may not cover the original: x 1.4 with width 2.2
  // ends at 3.6 but becomes 1 to 3.
  return {roundHalfAwayFromZero(origin.x), roundHalfAwayFromZero(origin.y), roundHalfAwayFromZero(size.width),
          roundHalfAwayFromZero(size.height)};
}

}  // namespace ns

namespace objc::detail {

std::vector<double> numbers(const Value& value, std::size_t count, std::string_view what) {
  const Array* items = value.array();
  // conversionFailed has to leave by throwing, because the array is dereferenced right after this
  // check.
  if (!items || items->size() != count) conversionFailed(what, value);
  std::vector<double> result;
  result.reserve(count);
  for (const auto& item : *items) {
    if (!item.isNumber()) conversionFailed(what, value);
    result.push_back(item.doubleValue());
  }
  return result;
}

}  // namespace objc::detail
