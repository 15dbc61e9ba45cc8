/*
 * Runs small system programs to check that arguments arrive literally, output and exit status come
 * back, and failed starts are reported.
 */
#include "Platform/Foundation/ChildProcess.h"

#include <gtest/gtest.h>

namespace ns {
namespace {

TEST(ChildProcessTests, ArgumentsReachTheProgramUnchangedAndItsOutputComesBack) {
  const auto result = runChildProcess({"printf", "%s|%s", "a b", "$HOME;`x`"});
  ASSERT_TRUE(result);
  EXPECT_EQ(result->exitStatus, 0);
  EXPECT_EQ(result->standardOutput, "a b|$HOME;`x`");  // no shell ever sees them
  // A failing program still gives a result; only its status differs.
  EXPECT_EQ(runChildProcess({"false"})->exitStatus, 1);
}

TEST(ChildProcessTests, AProgramThatCannotStartOrDoesNotEndGivesNothing) {
  EXPECT_FALSE(runChildProcess({"no-such-program-anywhere"}));
  EXPECT_FALSE(runChildProcess({}));
  // The time-out ends the 30-second sleep after 100 milliseconds.
  EXPECT_FALSE(runChildProcess({"sleep", "30"}, std::chrono::milliseconds(100)));
  EXPECT_FALSE(launchChildProcess({"no-such-program-anywhere"}));
  EXPECT_TRUE(launchChildProcess({"true"}));
}

}  // namespace
}  // namespace ns
