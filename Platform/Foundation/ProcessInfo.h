#pragma once

#include <compare>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/ObjC/Object.h"

namespace ns {

struct OperatingSystemVersion {
  std::int64_t majorVersion = 0;
  std::int64_t minorVersion = 0;
  std::int64_t patchVersion = 0;
  friend auto operator<=>(const OperatingSystemVersion&, const OperatingSystemVersion&) = default;
};

// What the process knows about itself and the system it runs on. The system version is the one
// place that version checks read; it can be set, so code that depends on it can be tested.
class ProcessInfo final : public objc::Object {
 public:
  // This platform has no such version of its own. It reports a current one, so that nothing is
  // switched off as too old.
  static constexpr OperatingSystemVersion defaultOperatingSystemVersion{14, 0, 0};

  static ProcessInfo& processInfo();
  // The same shared object, as the runtime hands it out (NSProcessInfo processInfo).
  static const objc::Ref<ProcessInfo>& shared();
  OBJC_OBJECT

  OperatingSystemVersion operatingSystemVersion() const;
  void setOperatingSystemVersion(OperatingSystemVersion version);
  bool isOperatingSystemAtLeastVersion(OperatingSystemVersion version) const;
  // The version number of the user-interface library that ships with the reported system.
  double appKitVersionNumber() const;
  std::int64_t processIdentifier() const;
  // The system's own name for itself (os-release's PRETTY_NAME) and the kernel's release, read anew.
  std::string operatingSystemVersionString() const;
  // The host's name; empty when it has none.
  std::string hostName() const;
  // The process's environment variables as they are now.
  std::map<std::string, std::string> environment() const;

 private:
  mutable std::mutex mutex_;
  OperatingSystemVersion version_ = defaultOperatingSystemVersion;
};

// "PRETTY_NAME, kernel RELEASE" from an os-release text; either part alone when the other is
// missing, empty when both are.
std::string operatingSystemVersionText(const std::string& osRelease, const std::string& kernelRelease);
// The os-release text of the system: "/etc/os-release", else "/usr/lib/os-release"; empty when neither reads.
std::string readOSRelease(const std::vector<std::filesystem::path>& candidates = {"/etc/os-release",
                                                                               "/usr/lib/os-release"});

}  // namespace ns
