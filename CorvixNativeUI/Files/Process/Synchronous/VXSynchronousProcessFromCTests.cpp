/*
 * Runs the C scenario as a test and prints its message when it fails.
 */
#include <gtest/gtest.h>

#include "CorvixNativeUI/Files/Process/Synchronous/testdata/c_synchronous_run.h"

namespace {

TEST(VXSynchronousProcessFromCTests, ARunIsConfiguredStartedAndReadFromC) {
  char failure[256] = "";
  EXPECT_EQ(c_synchronous_run(failure, sizeof failure), 0) << failure;
}

}  // namespace
