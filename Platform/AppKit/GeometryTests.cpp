/*
 * Pins down the edge cases of the geometry types: which edges belong to a rectangle, when a result
 * collapses to zero, how halves round, and which runtime arrays convert.
 */
#include "Platform/AppKit/Geometry.h"

#include <gtest/gtest.h>

namespace {

using ns::Point;
using ns::Rect;

TEST(GeometryTests, HitTestsAreHalfOpen) {
  // Spans x from 10 to 40 and y from 20 to 60, so 39.999 is inside and 40 is not.
  const Rect r{10, 20, 30, 40};
  const struct {
    Point p;
    bool inside;
  } cases[] = {
      {{10, 20}, true},  {{39.999, 59.999}, true}, {{40, 30}, false}, {{20, 60}, false},
      {{9.999, 30}, false}, {{20, 19.999}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(r.contains(c.p), c.inside) << c.p.x << "," << c.p.y;
  EXPECT_FALSE((Rect{0, 0, 0, 10}).contains(Point{0, 0})) << "an empty rectangle holds no point";
  EXPECT_TRUE((Rect{0, 0, 10, 10}).contains(Rect{0, 0, 10, 10}));
  // The origin lies inside, but the right edge reaches 15, past 10.
  EXPECT_FALSE((Rect{0, 0, 10, 10}).contains(Rect{5, 5, 10, 1}));
}

TEST(GeometryTests, UnionIntersectionAndInsets) {
  // The far edges are the larger of 10 and 25 on both axes.
  EXPECT_EQ((Rect{0, 0, 10, 10}).unionWith({20, 5, 5, 20}), (Rect{0, 0, 25, 25}));
  EXPECT_EQ((Rect{0, 0, 0, 0}).unionWith({20, 5, 5, 20}), (Rect{20, 5, 5, 20})) << "empty rectangles do not count";
  // A width of -2 from x = 3 reaches back to x = 1.
  EXPECT_EQ((Rect{3, 4, -2, 5}).standardized(), (Rect{1, 4, 2, 5}));
  EXPECT_EQ((Rect{0, 0, 10, 10}).intersection({5, 5, 10, 10}), (Rect{5, 5, 5, 5}));
  EXPECT_EQ((Rect{0, 0, 10, 10}).intersection({10, 0, 5, 5}), ns::zeroRect) << "touching edges do not overlap";
  EXPECT_EQ((Rect{0, 0, 100, 50}).insetBy(10, 5), (Rect{10, 5, 80, 40}));
  // 10 - 2 * 6 is -2, so nothing remains.
  EXPECT_EQ((Rect{0, 0, 10, 10}).insetBy(6, 0), ns::zeroRect);
  // Top insets come off the maximum y side in unflipped coordinates.
  EXPECT_EQ((Rect{0, 0, 100, 50}).inset({.top = 10, .left = 1, .bottom = 2, .right = 3}), (Rect{1, 2, 96, 38}));
}

TEST(GeometryTests, RoundingIsHalfAwayFromZero) {
  // Halves move away from zero on both sides, so -0.5 becomes -1 where rounding up would give 0. A
  // negative size keeps its sign.
  EXPECT_EQ((Rect{0.5, -0.5, 2.5, -2.5}).rounded(), (Rect{1, -1, 3, -3}));
  EXPECT_EQ((Rect{1.4, 1.6, 2.2, 2.2}).rounded(), (Rect{1, 2, 2, 2}));
  EXPECT_EQ((Rect{0.5, 0.5, 1, 1}).integral(), (Rect{0, 0, 2, 2}));
}

TEST(GeometryTests, CrossesTheRuntimeAsNumbers) {
  const Rect r{1, 2, 3, 4};
  EXPECT_EQ(objc::from<Rect>(objc::to(r)), r);
  EXPECT_EQ(objc::from<ns::Size>(objc::Array{5, 6.5}), (ns::Size{5, 6.5}));
  EXPECT_THROW(objc::from<Rect>(objc::Array{1, 2, 3}), objc::ConversionError);
  // Text is refused even when it spells a number.
  EXPECT_THROW(objc::from<Point>(objc::Array{1, "2"}), objc::ConversionError);
}

}  // namespace
