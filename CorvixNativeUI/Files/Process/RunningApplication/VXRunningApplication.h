#pragma once

#include <cstdint>

#include "Platform/AppKit/RunningApplication.h"
#include "Platform/ObjC/Object.h"

// The running application found for a process: the process itself, or one step up through its
// process group or its parent. Made only by the look-up.
class VXRunningApplication final : public objc::Object {
 public:
  VXRunningApplication() = default;
  VXRunningApplication(objc::Ref<ns::RunningApplication> application, bool isGroupApplication, bool isParentApplication)
      : application_(std::move(application)),
        isGroupApplication_(isGroupApplication),
        isParentApplication_(isParentApplication) {}
  OBJC_OBJECT

  const objc::Ref<ns::RunningApplication>& application() const { return application_; }
  bool isGroupApplication() const { return isGroupApplication_; }
  bool isParentApplication() const { return isParentApplication_; }

  // The process's own application (both flags NO); else, where allowed, its group's, then its
  // parent's. Fallbacks go one step only.
  static objc::Ref<VXRunningApplication> applicationWithProcessIdentifier(std::int32_t pid,
                                                                          bool allowFallbackToGroupApplication,
                                                                          bool allowFallbackToParentApplication);
  // Sends the kill signal (force) or the termination signal to the one process; NO for an
  // identifier of 0 or less, which would name a group, and when the system refuses.
  static bool killProcessWithIdentifier(std::int32_t pid, bool force);

 private:
  objc::Ref<ns::RunningApplication> application_;
  bool isGroupApplication_ = false;
  bool isParentApplication_ = false;
};
