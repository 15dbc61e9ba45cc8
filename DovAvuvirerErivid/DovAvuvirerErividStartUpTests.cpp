/*
 * Checks the start-up step in a child process, because the dumpable flag belongs to the whole
 * process and would otherwise stay changed for the test runner.
 */
#include "DovAvuvirerErivid/DovAvuvirerErividStartUp.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <unistd.h>

#include "OnePasswordKit/Loader/OPKLoader.h"
#include "testsupport/ChildProcessRun.h"

namespace {

TEST(DovAvuvirerErividStartUpTests, TheProcessBecomesNonDumpableAndRecordsItsParentBeforeLoading) {
  const pid_t test = ::getpid();
  // Each failed step exits with its own status.
  const int status = runInChild([test] {
    // The starting values are checked first; without them, the later 0 and parent number would not
    // prove that prepareHelperProcess set them.
    if (::prctl(PR_GET_DUMPABLE) != 1) return 10;
    if (helperParentProcess() != 0) return 11;
    prepareHelperProcess();
    if (::prctl(PR_GET_DUMPABLE) != 0) return 12;
    // The child's parent is the test process, whose number was taken before the child started.
    if (helperParentProcess() != test) return 13;
    if (OPKLoader::sharedLoader()->allFrameworksLoaded()) return 14;
    return 0;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(::prctl(PR_GET_DUMPABLE), 1) << "only the child changed";
}

}  // namespace
