/*
 * Collects rectangles and ovals in one ordered list and hands it to the current graphics context
 * when the path is filled or stroked. The winding rule goes only to filling and the line width
 * only to stroking. Runtime messages and direct calls act on the same state.
 */
#include "Platform/AppKit/BezierPath.h"

#include <algorithm>
#include <cmath>

#include "Platform/ObjC/Registration.h"

namespace ns {

OBJC_CLASS(BezierPath, "NSBezierPath", .alloc = objc::allocate<BezierPath>,
           .instanceMethods = {
               {"appendBezierPath:", &BezierPath::append},
               {"appendBezierPathWithOvalInRect:", &BezierPath::appendOval},
               {"appendBezierPathWithRect:", &BezierPath::appendRect},
               {"isEmpty", &BezierPath::isEmpty},
               {"bounds", &BezierPath::bounds},
               {"windingRule", [](const BezierPath& p) { return static_cast<std::int64_t>(p.windingRule()); }},
               {"setWindingRule:",
                [](BezierPath& p, std::int64_t rule) {
                  // Any number other than 1 selects nonZero, so an unknown rule such as 7 never
                  // reaches the enumeration.
                  p.setWindingRule(rule == 1 ? BezierPath::WindingRule::evenOdd : BezierPath::WindingRule::nonZero);
                }},
               {"lineWidth", &BezierPath::lineWidth},
               {"setLineWidth:", &BezierPath::setLineWidth},
               {"fill", &BezierPath::fill},
               {"stroke", &BezierPath::stroke},
           },
           .classMethods = {
               {"bezierPath", [] { return BezierPath::make(); }},
               {"bezierPathWithOvalInRect:", &BezierPath::oval},
               {"bezierPathWithRect:", &BezierPath::rect},
           });

objc::Ref<BezierPath> BezierPath::oval(Rect rect) {
  auto path = make();
  path->appendOval(rect);
  return path;
}

objc::Ref<BezierPath> BezierPath::rect(Rect rect) {
  auto path = make();
  path->appendRect(rect);
  return path;
}

void BezierPath::append(const objc::Ref<BezierPath>& path) {
  if (!path) return;
  // A copy first: the path may be this one.
  const auto parts = path->parts_;
  parts_.insert(parts_.end(), parts.begin(), parts.end());
}

Rect BezierPath::bounds() const {
  Rect bounds;
  // While the box is empty the next part replaces it, so the initial zero rectangle does not pull
  // the origin into the result: a single part {10, 10, 5, 5} gives exactly that, not a box from 0
  // to 15.
  for (const auto& part : parts_) bounds = bounds.isEmpty() ? part.rect.standardized() : bounds.unionWith(part.rect);
  return bounds;
}

void BezierPath::setLineWidth(double width) {
  // The finite check also stops NaN and infinity; a refused width leaves the previous one.
  if (std::isfinite(width) && width >= 0) lineWidth_ = width;
}

void BezierPath::fill() const {
  // Without a current context nothing is drawn. The colour is not passed, because the context
  // holds the one set earlier.
  if (auto* context = GraphicsContext::current()) context->fillPath(parts_, rule_ == WindingRule::evenOdd);
}

void BezierPath::stroke() const {
  if (auto* context = GraphicsContext::current()) context->strokePath(parts_, lineWidth_);
}

}  // namespace ns
