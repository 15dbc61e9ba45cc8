/*
 * Builds constraints from anchors and keeps each active one in the view that should hold it. An
 * anchor makes an inactive constraint; setActive finds the closest view above both items, adds the
 * constraint there and remembers that view, which is also what isActive reads. References up to
 * views are weak, so a constraint does not keep its views alive. The animator is a small proxy
 * that passes a new constant back to its constraint.
 */
#include "Platform/AppKit/LayoutConstraint.h"

#include "Platform/AppKit/View.h"
#include "Platform/ObjC/Registration.h"

namespace ns {

OBJC_CLASS(LayoutAnchor, "NSLayoutAnchor",
           .instanceMethods = {objc::unavailableInit(),
                               {"constraintEqualToAnchor:",
                                [](const LayoutAnchor& self, const objc::Ref<LayoutAnchor>& other) {
                                  // The method is overloaded, so a plain member pointer would be
                                  // ambiguous; the two lambdas pick the version by its arguments.
                                  return self.constraintEqualToAnchor(other);
                                }},
                               {"constraintEqualToAnchor:constant:",
                                [](const LayoutAnchor& self, const objc::Ref<LayoutAnchor>& other, double constant) {
                                  return self.constraintEqualToAnchor(other, constant);
                                }},
                               {"constraintEqualToConstant:", &LayoutAnchor::constraintEqualToConstant}});
OBJC_CLASS(LayoutConstraint, "NSLayoutConstraint",
           .instanceMethods = {
               objc::unavailableInit(),
               {"firstAnchor", &LayoutConstraint::firstAnchor},
               {"secondAnchor", &LayoutConstraint::secondAnchor},
               {"constant", &LayoutConstraint::constant},
               {"setConstant:", &LayoutConstraint::setConstant},
               {"animator", &LayoutConstraint::animator},
               {"isActive", &LayoutConstraint::isActive},
               {"setActive:", &LayoutConstraint::setActive},
           });
OBJC_CLASS(LayoutGuide, "NSLayoutGuide",
           .instanceMethods = {
               objc::unavailableInit(),
               {"owningView", &LayoutGuide::owningView},
               {"topAnchor", &LayoutGuide::topAnchor},
               {"bottomAnchor", &LayoutGuide::bottomAnchor},
               {"leftAnchor", &LayoutGuide::leftAnchor},
               {"rightAnchor", &LayoutGuide::rightAnchor},
           });

objc::Ref<LayoutConstraint> LayoutAnchor::constraintEqualToAnchor(const objc::Ref<LayoutAnchor>& other) const {
  return std::make_shared<LayoutConstraint>(std::static_pointer_cast<LayoutAnchor>(self()), other);
}

objc::Ref<LayoutConstraint> LayoutAnchor::constraintEqualToAnchor(const objc::Ref<LayoutAnchor>& other, double constant) const {
  auto constraint = constraintEqualToAnchor(other);
  constraint->setConstant(constant);
  return constraint;
}

objc::Ref<LayoutConstraint> LayoutAnchor::constraintEqualToConstant(double constant) const {
  // The null second anchor marks "first = constant"; setActive then looks only at the first item's
  // view.
  auto constraint = std::make_shared<LayoutConstraint>(std::static_pointer_cast<LayoutAnchor>(self()), nullptr);
  constraint->setConstant(constant);
  return constraint;
}

namespace {

// The view an item stands in: a view itself, a guide its owning view.
objc::Ref<View> viewOf(const objc::Id& item) {
  // An item that is gone arrives as null, fails both casts and gives no view.
  if (auto view = std::dynamic_pointer_cast<View>(item)) return view;
  if (const auto guide = std::dynamic_pointer_cast<LayoutGuide>(item)) return guide->owningView();
  return nullptr;
}

objc::Ref<View> commonAncestor(const objc::Ref<View>& a, const objc::Ref<View>& b) {
  // With one view missing the other is the answer, which is how a constraint without a second edge
  // lands in its first item's view.
  if (!a || !b) return a ? a : b;
  // Walking up from a makes the first match the closest one. Views in separate trees have no match
  // and give null.
  for (auto candidate = a; candidate; candidate = candidate->superview())
    if (b->isDescendantOf(candidate)) return candidate;
  return nullptr;
}

}  // namespace

// Leaves the former holder before looking for a new one, so activating again after a view has
// moved shifts the constraint to the right ancestor instead of adding it twice. Without a common
// ancestor it stays inactive and reports nothing.
void LayoutConstraint::setActive(bool active) {
  // Keeps the constraint alive through the call, as the reference the former holder drops may be
  // the last.
  const auto self = std::static_pointer_cast<LayoutConstraint>(this->self());
  const auto former = holder_.lock();
  holder_.reset();
  if (former) former->removeConstraints({self});
  if (!active || !first_) return;
  if (const auto holder = commonAncestor(viewOf(first_->item()), second_ ? viewOf(second_->item()) : nullptr)) {
    holder->addConstraint(self);
    holder_ = holder;
  }
}

namespace {

// What a constraint's animator answers.
class ConstraintAnimator final : public objc::Object {
 public:
  explicit ConstraintAnimator(objc::Weak<LayoutConstraint> constraint) : constraint_(std::move(constraint)) {}
  OBJC_OBJECT
  void setConstant(double constant) const {
    // The proxy may outlive its constraint; setting the constant then does nothing.
    if (const auto constraint = constraint_.lock()) constraint->animateConstant(constant);
  }

 private:
  objc::Weak<LayoutConstraint> constraint_;
};

const objc::ClassRegistration constraintAnimatorRegistration{{
    .name = "NSLayoutConstraintAnimator",
    .instanceMethods = {{"setConstant:", &ConstraintAnimator::setConstant}},
}};

}  // namespace

const objc::Class& ConstraintAnimator::objcClass() const { return constraintAnimatorRegistration.cls(); }

objc::Id LayoutConstraint::animator() {
  return std::make_shared<ConstraintAnimator>(std::static_pointer_cast<LayoutConstraint>(self()));
}

void LayoutConstraint::animateConstant(double constant) {
  constant_ = constant;
  // Counted on each call, even when the constant stays the same; a plain setConstant leaves the
  // count alone.
  ++animatedChanges_;
}

}  // namespace ns
