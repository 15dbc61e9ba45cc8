#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/URL.h"
#include "Platform/ObjC/Object.h"

namespace ns {

// A running application (NSRunningApplication). This system keeps no registry of desktop
// applications, so a process counts as one when the program it runs is the main executable
// (CFBundleExecutable) of the application bundle holding it, "<Name>.app/Contents/MacOS/".
// Other processes have none.
class RunningApplication final : public objc::Object {
 public:
  RunningApplication(pid_t pid, objc::Ref<Bundle> bundle, std::string executablePath)
      : pid_(pid), bundle_(std::move(bundle)), executablePath_(std::move(executablePath)) {}
  // The application that the process is, or nullptr.
  static objc::Ref<RunningApplication> withProcessIdentifier(pid_t pid);
  OBJC_OBJECT

  pid_t processIdentifier() const { return pid_; }
  std::optional<std::string> bundleIdentifier() const { return bundle_->bundleIdentifier(); }
  // CFBundleDisplayName, else CFBundleName, else the bundle folder's name without ".app".
  std::string localizedName() const;
  objc::Ref<URL> bundleURL() const { return bundle_->bundleURL(); }
  objc::Ref<URL> executableURL() const { return URL::fileURLWithPath(executablePath_); }

 private:
  pid_t pid_;
  objc::Ref<Bundle> bundle_;
  std::string executablePath_;
};

}  // namespace ns
