/*
 * Looks up the application for a process identifier and, where allowed, falls back to the
 * application of its process group or parent, marking the result with the step taken. The
 * platform's look-up answers the direct case; the process table is read for the fallbacks, to
 * learn the two other identifiers. Sending a signal is separate and uses none of this.
 */
#include "CorvixNativeUI/Files/Process/RunningApplication/VXRunningApplication.h"

#include <signal.h>

#include "CorvixNativeUI/Files/Process/RunningApplication/VXObjCRunningProcess.h"
#include "Platform/ObjC/Registration.h"

VX_CLASS(VXRunningApplication,
         .instanceMethods = {
              {"application", &VXRunningApplication::application},
              {"isGroupApplication", &VXRunningApplication::isGroupApplication},
              {"isParentApplication", &VXRunningApplication::isParentApplication},
              objc::unavailableInit(),
          },
         .classMethods = {
              {"applicationWithProcessIdentifier:allowFallbackToGroupApplication:allowFallbackToParentApplication:",
               &VXRunningApplication::applicationWithProcessIdentifier},
              {"killProcessWithIdentifier:force:", &VXRunningApplication::killProcessWithIdentifier},
          });

objc::Ref<VXRunningApplication> VXRunningApplication::applicationWithProcessIdentifier(
    std::int32_t pid, bool allowFallbackToGroupApplication, bool allowFallbackToParentApplication) {
  if (auto own = ns::RunningApplication::withProcessIdentifier(pid))
    return std::make_shared<VXRunningApplication>(std::move(own), false, false);
  // Reading the process table walks all of /proc, so it is avoided when no fallback could use it.
  if (!allowFallbackToGroupApplication && !allowFallbackToParentApplication) return nullptr;
  const auto entry = VXObjCRunningProcess::runningProcessWithPID(pid);
  if (!entry) return nullptr;
  // A group equal to the process itself was already tried above. With process 50, group 40 and
  // parent 30, 40 is asked first, and 30 follows only if 40 is no application and the parent is
  // allowed.
  if (allowFallbackToGroupApplication && entry->groupPID() != pid && entry->groupPID() > 0)
    if (auto group = ns::RunningApplication::withProcessIdentifier(entry->groupPID()))
      return std::make_shared<VXRunningApplication>(std::move(group), true, false);
  if (allowFallbackToParentApplication && entry->parentPID() != pid && entry->parentPID() > 0)
    if (auto parent = ns::RunningApplication::withProcessIdentifier(entry->parentPID()))
      return std::make_shared<VXRunningApplication>(std::move(parent), false, true);
  return nullptr;
}

bool VXRunningApplication::killProcessWithIdentifier(std::int32_t pid, bool force) {
  // For kill, 0 means the caller's own group and -1 every process the caller may signal.
  if (pid <= 0) return false;
  // Success means that the signal was sent, not that the process has ended; it may still handle or
  // ignore SIGTERM.
  return ::kill(pid, force ? SIGKILL : SIGTERM) == 0;
}
