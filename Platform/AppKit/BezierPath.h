#pragma once

#include <cstdint>
#include <vector>

#include "Platform/AppKit/GraphicsContext.h"
#include "Platform/ObjC/Object.h"

namespace ns {

// A path of closed shapes (NSBezierPath): rectangles and ovals, appended in order. Filling and
// stroking record the shapes in the current drawing with the colour set for them, so a test sees
// them and a screenshot paints them.
class BezierPath final : public objc::Object {
 public:
  enum class WindingRule : std::int64_t { nonZero = 0, evenOdd = 1 };

  BezierPath() = default;
  static objc::Ref<BezierPath> make() { return std::make_shared<BezierPath>(); }
  static objc::Ref<BezierPath> oval(Rect rect);
  static objc::Ref<BezierPath> rect(Rect rect);
  OBJC_OBJECT

  const std::vector<PathPart>& parts() const { return parts_; }
  void appendOval(Rect rect) { parts_.push_back({PathPart::Kind::oval, rect}); }
  void appendRect(Rect rect) { parts_.push_back({PathPart::Kind::rect, rect}); }
  // A nil path appends nothing.
  void append(const objc::Ref<BezierPath>& path);
  bool isEmpty() const { return parts_.empty(); }
  Rect bounds() const;

  WindingRule windingRule() const { return rule_; }
  void setWindingRule(WindingRule rule) { rule_ = rule; }
  double lineWidth() const { return lineWidth_; }
  // A negative or non-finite width is refused.
  void setLineWidth(double width);

  void fill() const;
  void stroke() const;

 private:
  std::vector<PathPart> parts_;
  WindingRule rule_ = WindingRule::nonZero;
  double lineWidth_ = 1;
};

}  // namespace ns
