/*
 * Checks by message sends that the animator sets the constant immediately and counts it: a direct
 * setConstant(20) leaves the count at 0, and 72 sent to the proxy raises it to 1.
 */
#include "Platform/AppKit/LayoutConstraint.h"

#include <gtest/gtest.h>

#include "Platform/AppKit/View.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

TEST(LayoutConstraintTests, TheAnimatorAppliesTheConstantAtOnceAndCountsTheAnimatedChange) {
  const auto view = View::make({0, 0, 10, 10});
  const auto constraint = view->heightAnchor()->constraintEqualToConstant(0);
  constraint->setConstant(20);
  EXPECT_EQ(constraint->animatedChanges(), 0u);
  const auto animator = objc::send<objc::Value>(objc::Value(constraint), "animator");
  objc::send(animator, "setConstant:", 72.0);
  EXPECT_EQ(constraint->constant(), 72);
  EXPECT_EQ(constraint->animatedChanges(), 1u);
}

}  // namespace
}  // namespace ns
