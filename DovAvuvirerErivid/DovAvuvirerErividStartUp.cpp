/*
 * Holds the parent's process number in one atomic, written at start-up and read when the server is
 * checked.
 */
#include "DovAvuvirerErivid/DovAvuvirerErividStartUp.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>

namespace {

std::atomic<pid_t> recordedParent{0};

}  // namespace

void prepareHelperProcess() {
  // Read early, since getppid changes once the parent ends.
  recordedParent = ::getppid();
  ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

pid_t helperParentProcess() { return recordedParent; }
