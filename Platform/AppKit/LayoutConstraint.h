#pragma once

#include <cstdint>
#include <string>

#include "Platform/ObjC/Object.h"

namespace ns {

class View;

// An edge of a view or of a layout guide, as a constraint names it.
class LayoutAnchor final : public objc::Object {
 public:
  enum class Attribute : std::int64_t {
    left = 1, right = 2, top = 3, bottom = 4, leading = 5, trailing = 6, width = 7, height = 8, centerX = 9
  };

  LayoutAnchor(objc::Weak<objc::Object> item, Attribute attribute) : item_(std::move(item)), attribute_(attribute) {}
  OBJC_OBJECT

  // The view or guide the edge belongs to.
  objc::Id item() const { return item_.lock(); }
  Attribute attribute() const { return attribute_; }
  // A new, inactive constraint making this edge equal to the other (constant 0).
  objc::Ref<class LayoutConstraint> constraintEqualToAnchor(const objc::Ref<LayoutAnchor>& other) const;
  // The same with "+ constant".
  objc::Ref<class LayoutConstraint> constraintEqualToAnchor(const objc::Ref<LayoutAnchor>& other, double constant) const;
  // A new, inactive constraint fixing a dimension: "first = constant", without a second edge.
  objc::Ref<class LayoutConstraint> constraintEqualToConstant(double constant) const;

 private:
  objc::Weak<objc::Object> item_;
  Attribute attribute_;
};

// "first = second + constant" (or "first = constant" without a second edge), kept as data; the
// model lays out only edge pins (a view's four edges held to its superview's, see View). Active
// constraints are held by the closest view that holds both items (the first one's view when there
// is no second).
class LayoutConstraint final : public objc::Object {
 public:
  LayoutConstraint(objc::Ref<LayoutAnchor> first, objc::Ref<LayoutAnchor> second)
      : first_(std::move(first)), second_(std::move(second)) {}
  OBJC_OBJECT

  const objc::Ref<LayoutAnchor>& firstAnchor() const { return first_; }
  const objc::Ref<LayoutAnchor>& secondAnchor() const { return second_; }
  double constant() const { return constant_; }
  void setConstant(double constant) { constant_ = constant; }
  // A proxy whose setConstant: animates the change: it applies at once and is counted.
  objc::Id animator();
  std::uint64_t animatedChanges() const { return animatedChanges_; }
  void animateConstant(double constant);
  bool isActive() const { return !holder_.expired(); }
  void setActive(bool active);

 private:
  objc::Ref<LayoutAnchor> first_;
  objc::Ref<LayoutAnchor> second_;
  double constant_ = 0;
  std::uint64_t animatedChanges_ = 0;
  objc::Weak<View> holder_;
};

// A rectangle that constraints can refer to without a view (a window's content layout guide).
class LayoutGuide final : public objc::Object {
 public:
  explicit LayoutGuide(objc::Weak<View> owningView) : owningView_(std::move(owningView)) {}
  OBJC_OBJECT

  objc::Ref<View> owningView() const { return owningView_.lock(); }
  objc::Ref<LayoutAnchor> topAnchor() { return anchor(LayoutAnchor::Attribute::top); }
  objc::Ref<LayoutAnchor> bottomAnchor() { return anchor(LayoutAnchor::Attribute::bottom); }
  objc::Ref<LayoutAnchor> leftAnchor() { return anchor(LayoutAnchor::Attribute::left); }
  objc::Ref<LayoutAnchor> rightAnchor() { return anchor(LayoutAnchor::Attribute::right); }

 private:
  objc::Ref<LayoutAnchor> anchor(LayoutAnchor::Attribute attribute) {
    return std::make_shared<LayoutAnchor>(self(), attribute);
  }
  objc::Weak<View> owningView_;
};

}  // namespace ns
