#pragma once

#include <cmath>

#include "Platform/ObjC/Convert.h"

// Geometry in the platform's unflipped coordinates: the origin is the bottom-left corner and y grows
// upwards.
namespace ns {

struct Point {
  double x = 0;
  double y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  double width = 0;
  double height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// Top, left, bottom and right distances, in the platform's order.
struct EdgeInsets {
  double top = 0;
  double left = 0;
  double bottom = 0;
  double right = 0;
  friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

// The rectangle edges, with the platform's raw values.
enum class RectEdge : unsigned { minX = 0, minY = 1, maxX = 2, maxY = 3 };

struct Rect {
  Point origin;
  Size size;

  constexpr Rect() = default;
  constexpr Rect(Point o, Size s) : origin(o), size(s) {}
  constexpr Rect(double x, double y, double width, double height) : origin{x, y}, size{width, height} {}

  double minX() const { return std::fmin(origin.x, origin.x + size.width); }
  double maxX() const { return std::fmax(origin.x, origin.x + size.width); }
  double minY() const { return std::fmin(origin.y, origin.y + size.height); }
  double maxY() const { return std::fmax(origin.y, origin.y + size.height); }
  double midX() const { return origin.x + size.width / 2; }
  double midY() const { return origin.y + size.height / 2; }
  double width() const { return std::fabs(size.width); }
  double height() const { return std::fabs(size.height); }
  // No area: zero or negative width or height.
  bool isEmpty() const { return !(size.width > 0) || !(size.height > 0); }

  // The same rectangle with a non-negative size.
  Rect standardized() const { return {minX(), minY(), width(), height()}; }
  // Grows (negative) or shrinks (positive) by dx on the left and right and dy at the bottom and top.
  Rect insetBy(double dx, double dy) const;
  Rect offsetBy(double dx, double dy) const { return {origin.x + dx, origin.y + dy, size.width, size.height}; }
  // The insets taken from each side; top is the maximum y side.
  Rect inset(const EdgeInsets& insets) const;
  // The smallest rectangle holding both; an empty rectangle does not count.
  Rect unionWith(const Rect& other) const;
  // The common part, or the zero rectangle when they do not overlap.
  Rect intersection(const Rect& other) const;
  bool intersects(const Rect& other) const { return !intersection(other).isEmpty(); }
  // Half-open: the minimum edges belong to the rectangle, the maximum edges do not.
  bool contains(Point p) const;
  bool contains(const Rect& other) const;
  // The smallest rectangle of whole numbers that holds this one.
  Rect integral() const;
  // Origin and size each rounded half away from zero.
  Rect rounded() const;

  friend bool operator==(const Rect&, const Rect&) = default;
};

inline constexpr Rect zeroRect{};

// Rounds half away from zero, as the platform's backing alignment does.
inline double roundHalfAwayFromZero(double value) { return std::round(value); }

}  // namespace ns

// Geometry crosses the runtime as arrays of numbers: a point [x, y], a size [width, height], a
// rectangle [x, y, width, height], insets [top, left, bottom, right].
namespace objc {

namespace detail {
std::vector<double> numbers(const Value& value, std::size_t count, std::string_view what);
}

template <>
struct Convert<ns::Point> {
  static ns::Point from(const Value& v) {
    const auto n = detail::numbers(v, 2, "a point");
    return {n[0], n[1]};
  }
  static Value to(ns::Point p) { return Array{p.x, p.y}; }
};

template <>
struct Convert<ns::Size> {
  static ns::Size from(const Value& v) {
    const auto n = detail::numbers(v, 2, "a size");
    return {n[0], n[1]};
  }
  static Value to(ns::Size s) { return Array{s.width, s.height}; }
};

template <>
struct Convert<ns::Rect> {
  static ns::Rect from(const Value& v) {
    const auto n = detail::numbers(v, 4, "a rectangle");
    return {n[0], n[1], n[2], n[3]};
  }
  static Value to(ns::Rect r) { return Array{r.origin.x, r.origin.y, r.size.width, r.size.height}; }
};

template <>
struct Convert<ns::EdgeInsets> {
  static ns::EdgeInsets from(const Value& v) {
    const auto n = detail::numbers(v, 4, "edge insets");
    return {n[0], n[1], n[2], n[3]};
  }
  static Value to(ns::EdgeInsets e) { return Array{e.top, e.left, e.bottom, e.right}; }
};

}  // namespace objc
