/*
 * Checks the mapping between control states and booleans: on and mixed read as true, off and 2 as
 * false, and true maps back to 1.
 */
#include "CorvixNativeUI/Core/Extensions/ControlStateAdditions.h"

#include <gtest/gtest.h>

namespace {

TEST(ControlStateAdditionsTests, StatesAndBooleansConvertBothWays) {
  EXPECT_TRUE(vx_boolValue(VXControlStateValueOn));
  EXPECT_TRUE(vx_boolValue(VXControlStateValueMixed));
  EXPECT_FALSE(vx_boolValue(VXControlStateValueOff));
  EXPECT_FALSE(vx_boolValue(2));
  EXPECT_EQ(vx_controlStateValue(true), 1);
  EXPECT_EQ(vx_controlStateValue(false), 0);
}

}  // namespace
