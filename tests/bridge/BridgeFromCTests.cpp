#include <gtest/gtest.h>

#include "tests/bridge/appkit_scenario.h"
#include "tests/bridge/bridge_scenario.h"

namespace {

TEST(BridgeFromCTests, TheFrameworkIsDrivenByClassNameAndSelectorFromC) {
  char failure[256] = "";
  ::testing::internal::CaptureStdout();
  const int status = bridge_scenario(CORVIX_FRAMEWORK_LIBRARY, failure, sizeof failure);
  const std::string console = ::testing::internal::GetCapturedStdout();
  ASSERT_EQ(status, 0) << failure;
  EXPECT_EQ(console, "=!= Warning - Caf\u00e9 - from C\n");
}

TEST(BridgeFromCTests, TheHeadlessInterfaceIsDrivenFromC) {
  char failure[256] = "";
  ASSERT_EQ(appkit_scenario(failure, sizeof failure), 0) << failure;
}

}  // namespace
